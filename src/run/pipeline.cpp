/*
 * Drives a conversion run from start-up settings to the end of its batch, on one thread or
 * several. The public entry points prepare the shared run state, hand it to RunBatch or
 * RunBatchInParallel, and pass the outcome through FinishUnlessProgramEnds. Both batches report
 * through FileEnded and StepToFileBoundary, so the tally, the hook and the bar move alike in
 * either. Start-up settings have to be loaded before the file list is filled, because loading
 * replaces the whole run state.
 */
#include "run/pipeline.h"

#include "common/parse_number.h"
#include "run/file_list.h"
#include "run/output_path.h"
#include "run/path_text.h"
#include "settings/settings_file.h"

#include <utility>

namespace vantrel {

namespace {

std::unique_ptr<Clock> OwnClockUnless(const Clock* given) {
    return given != nullptr ? nullptr : std::make_unique<SystemClock>();
}

} // namespace

// Members are initialized in the order the class declares them: m_ownClock before m_clock, which
// may refer to it, and the state and settings before m_status, which is given both. The stop
// requests are moved out of setup, so the body has to use the members.
ConversionRun::ConversionRun(Frontend& frontend, RunSetup setup)
    : m_frontend(frontend), m_programDir(std::move(setup.programDir)),
      m_dialogInitialDir(std::move(setup.dialogInitialDir)), m_ownClock(OwnClockUnless(setup.clock)),
      m_clock(setup.clock != nullptr ? *setup.clock : *m_ownClock), m_logLocale(setup.logLocale),
      m_engineVersion(setup.engineVersion), m_batchMode(setup.batchMode), m_fileEnded(std::move(setup.fileEnded)),
      m_stopRequested(std::move(setup.stopRequested)), m_stopWithinFile(std::move(setup.stopWithinFile)),
      m_scratch(setup.scratch), m_status(frontend, m_state, m_settings, m_programDir, m_clock, setup.logLocale),
      m_excel(setup.engineVersion) {
    m_status.SetSpreadsheetStatusBar([this](std::string_view text) { m_excel.Application().SetStatusBar(text); });
    m_status.SetStopRequest(m_stopWithinFile);
    m_excel.SetReplaceGuard({m_stopWithinFile, m_scratch});
}

ConversionRun::~ConversionRun() = default;

void ConversionRun::LoadStartupSettings() {
    ResetSettings(m_settings);
    LoadSettings(m_settings, m_programDir, [this](std::string_view text) { m_status.ShowError(text); });
    // A fresh RunState also drops any file list; RunOutputDir can be taken only once the settings
    // are read.
    m_state = RunState{};
    m_state.RunOutputDir = m_settings.OutputDir;
}

std::string ConversionRun::LoadStartupSettings(const std::filesystem::path& file) {
    ResetSettings(m_settings);
    const SettingsFileRead read = LoadSettingsFile(m_settings, file);
    m_state = RunState{};
    m_state.RunOutputDir = m_settings.OutputDir;
    return read.status == SettingsFileStatus::Ok
               ? std::string()
               : "cannot read the settings file " + Utf8FromPath(file) + ": it " + read.reason;
}

RunOutcome ConversionRun::StartConversion(const OutputChoice& choice) {
    DisableMainControls(m_frontend);
    m_status.BeginRun();
    m_written.Clear();
    ResetRunState();
    CaptureOutputChoice(choice, m_state, m_settings);
    return FinishUnlessProgramEnds(RunBatch());
}

RunOutcome ConversionRun::RunCommandLineFiles() {
    return RunListedFiles(1, nullptr);
}

RunOutcome ConversionRun::RunCommandLineFiles(int jobs, ParallelFiles& files) {
    return RunListedFiles(jobs, &files);
}

RunOutcome ConversionRun::RunListedFiles(int jobs, ParallelFiles* files) {
    // Nothing listed is no run: the bar and its label keep what they show.
    if (m_state.FileCount <= 0) {
        return RunOutcome::Converted;
    }
    DisableMainControls(m_frontend);
    m_status.BeginRun();
    ResetRunState();
    return FinishUnlessProgramEnds(files != nullptr ? RunBatchInParallel(jobs, *files) : RunBatch());
}

RunOutcome ConversionRun::FinishUnlessProgramEnds(RunOutcome outcome) {
    // Failed skips FinishRun only with StopAtUnconvertedFile; a Cancelled run is still finished.
    if (outcome != RunOutcome::Failed || m_batchMode == BatchMode::ContinueWithNextFile) {
        FinishRun(m_status, m_frontend, m_settings);
    }
    return outcome;
}

RunOutcome ConversionRun::RunBatchInParallel(int jobs, ParallelFiles& files) {
    if (jobs < 2 || m_state.FileCount < 2) {
        return RunBatch();
    }
    m_tally = BatchTally{};
    // The records copy the state and settings as they stand now, while m_written is passed by
    // address, so workbooks recorded during the batch stay known to the run afterwards.
    const BatchRecords records{
        m_state, m_settings,  m_programDir,    m_dialogInitialDir, m_engineVersion, m_excel.FileFactory(),
        m_clock, m_logLocale, m_stopRequested, m_stopWithinFile,   m_scratch,       &m_written};
    m_stopped = false;
    const RunOutcome outcome = RunParallelBatch(
        records, jobs, files, m_state, m_status, m_batchMode,
        [this](std::int32_t index, RunOutcome ended, const std::string& workbook) {
            FileEnded(index, ended, workbook);
        },
        [this] { StepToFileBoundary(); }, m_stopped);
    // Checked before the outcome: a batch stopped after two converted files of five may return
    // Converted, yet its list has to stay.
    if (m_stopped) {
        return outcome;
    }
    if (outcome == RunOutcome::Converted || m_batchMode == BatchMode::ContinueWithNextFile) {
        ClearFileList(m_state, m_frontend);
    }
    return outcome;
}

void ConversionRun::ResetRunState() {
    ResetRunProgress(m_state, m_frontend);
}

RunOutcome ConversionRun::RunBatch() {
    m_tally = BatchTally{};
    m_stopped = false;
    // The first file is always attempted: with an empty list it comes from the open dialog.
    m_state.CurrentIndex = 0;
    for (;;) {
        if (m_stopRequested && m_stopRequested()) {
            m_stopped = true;
            return m_tally.Worst();
        }
        RunOutcome outcome = RunOutcome::Converted;
        std::string workbook;
        try {
            outcome = ConvertSourceFile(workbook);
        } catch (const RunStopped&) {
            // Given up within: as if it had never started.
            m_stopped = true;
            return m_tally.Worst();
        }
        // Told before CurrentIndex moves on, so the hook gets the index of the file that ended.
        // Returning below without the increment leaves CurrentIndex on the deciding file.
        FileEnded(m_state.CurrentIndex, outcome, workbook);
        if (outcome != RunOutcome::Converted && m_batchMode == BatchMode::StopAtUnconvertedFile) {
            return outcome;
        }
        ++m_state.CurrentIndex;
        StepToFileBoundary();
        // Tested after the first file, not before it: with FileCount still 0, CurrentIndex is 1
        // here and the loop ends after one pass.
        if (m_state.CurrentIndex >= m_state.FileCount) {
            ClearFileList(m_state, m_frontend);
            break;
        }
    }
    return m_tally.Worst();
}

void ConversionRun::FileEnded(std::int32_t index, RunOutcome outcome, const std::string& workbook) {
    // Counted before the hook runs, so a hook that reads LastBatch() finds this file included.
    m_tally.Count(outcome);
    if (m_fileEnded) {
        m_fileEnded(index, outcome, workbook);
    }
}

void ConversionRun::StepToFileBoundary() {
    // One step short of the boundary, which StepProgress then completes: at 50 steps a file and
    // CurrentIndex 2, the count is set to 99 and the bar lands on 100.
    m_state.ProgressCount = RoundToInt16(static_cast<double>(m_state.CurrentIndex * kProgressStepsPerFile - 1));
    m_status.StepProgress();
}

RunOutcome ConversionRun::ConvertSourceFile(std::string& workbook) {
    // On the heap: the per-file records (trace buffers, marker table, reader) are large.
    const auto conversion = std::make_unique<FileConversion>(Environment());
    RunOutcome outcome = RunOutcome::Converted;
    try {
        outcome = conversion->Convert();
    } catch (const RunStopped&) {
        // Given up as if it had never started: the folders it made for its workbook go as well.
        RemoveEmptyFolders(FolderOf(conversion->OutputFile()), conversion->CreatedFolder());
        // Rethrown so that RunBatch ends without counting the file or telling the hook.
        throw;
    }
    // A partly built workbook counts too: it is what the user has of that source.
    if (conversion->WroteOutputFile()) {
        m_written.Record(conversion->OutputFile(), conversion->SourceFile());
        workbook = conversion->OutputFile();
    }
    return outcome;
}

// The conversion works on the run's own state, not a copy: what it changes there is what RunBatch
// reads next. Through writtenInRun it sees the workbooks of earlier files, which ConvertSourceFile
// records after each conversion.
ConversionEnvironment ConversionRun::Environment() {
    ConversionEnvironment environment{m_excel, m_settings, m_state, m_status, m_frontend, m_dialogInitialDir};
    environment.writtenInRun = &m_written;
    environment.scratch = m_scratch;
    return environment;
}

} // namespace vantrel
