#include "run/pipeline.h"

#include "reader/parse_number.h"
#include "run/file_list.h"
#include "settings/settings_file.h"

#include <utility>

namespace vantrel {

namespace {

constexpr std::int32_t kStepsPerFile = 50;

std::unique_ptr<Clock> OwnClockUnless(const Clock* given) {
    return given != nullptr ? nullptr : std::make_unique<SystemClock>();
}

// The front end's files, with each completed file also counted and told, as RunBatch does.
class CountingFiles final : public ParallelFiles {
public:
    CountingFiles(ParallelFiles& inner, std::function<void(std::int32_t, RunOutcome)> ended)
        : m_inner(inner), m_ended(std::move(ended)) {}
    Frontend& Begin(std::int32_t index, const RunState& state) override { return m_inner.Begin(index, state); }
    void Turn(std::int32_t index) override { m_inner.Turn(index); }
    void Completed(std::int32_t index, RunOutcome outcome) override {
        m_inner.Completed(index, outcome);
        m_ended(index, outcome);
    }
    void Discarded(std::int32_t index) override { m_inner.Discarded(index); }

private:
    ParallelFiles& m_inner;
    std::function<void(std::int32_t, RunOutcome)> m_ended;
};

} // namespace

ConversionRun::ConversionRun(Frontend& frontend, RunSetup setup)
    : m_frontend(frontend), m_programDir(std::move(setup.programDir)),
      m_dialogInitialDir(std::move(setup.dialogInitialDir)), m_ownClock(OwnClockUnless(setup.clock)),
      m_clock(setup.clock != nullptr ? *setup.clock : *m_ownClock), m_logLocale(setup.logLocale),
      m_engineVersion(setup.engineVersion), m_afterUnconverted(setup.afterUnconverted),
      m_fileEnded(std::move(setup.fileEnded)),
      m_status(frontend, m_state, m_settings, m_programDir, m_clock, std::move(setup.logLocale)),
      m_excel(setup.engineVersion) {
    m_status.SetSpreadsheetStatusBar([this](std::string_view text) { m_excel.Application().SetStatusBar(text); });
}

ConversionRun::~ConversionRun() = default;

void ConversionRun::LoadStartupSettings() {
    ResetSettings(m_settings);
    LoadSettings(m_settings, m_programDir, [this](std::string_view text) { m_status.ShowError(text); });
    m_state = RunState{};
    m_state.RunOutputDir = m_settings.OutputDir;
}

bool ConversionRun::LoadStartupSettings(const std::filesystem::path& file) {
    ResetSettings(m_settings);
    const bool loaded = LoadSettingsFile(m_settings, file);
    m_state = RunState{};
    m_state.RunOutputDir = m_settings.OutputDir;
    return loaded;
}

RunOutcome ConversionRun::StartConversion(const OutputChoice& choice) {
    DisableMainControls(m_frontend);
    ResetRunState();
    CaptureOutputChoice(choice, m_state, m_settings);
    const RunOutcome outcome = RunBatch();
    if (!EndsProgram(outcome)) {
        FinishRun(m_status, m_frontend, m_settings);
    }
    return outcome;
}

RunOutcome ConversionRun::RunCommandLineFiles() {
    ResetRunState();
    if (m_state.FileCount <= 0) {
        return RunOutcome::Converted;
    }
    DisableMainControls(m_frontend);
    const RunOutcome outcome = RunBatch();
    if (!EndsProgram(outcome)) {
        FinishRun(m_status, m_frontend, m_settings);
    }
    return outcome;
}

RunOutcome ConversionRun::RunCommandLineFiles(int jobs, ParallelFiles& files) {
    ResetRunState();
    if (m_state.FileCount <= 0) {
        return RunOutcome::Converted;
    }
    DisableMainControls(m_frontend);
    const RunOutcome outcome = RunBatchInParallel(jobs, files);
    if (!EndsProgram(outcome)) {
        FinishRun(m_status, m_frontend, m_settings);
    }
    return outcome;
}

RunOutcome ConversionRun::RunBatchInParallel(int jobs, ParallelFiles& files) {
    if (jobs < 2 || m_state.FileCount < 2) {
        return RunBatch();
    }
    m_tally = BatchTally{};
    const BatchRecords records{
        m_state, m_settings, m_programDir, m_dialogInitialDir, m_engineVersion, m_excel.FileFactory(),
        m_clock, m_logLocale};
    CountingFiles counted(files, [this](std::int32_t index, RunOutcome outcome) { FileEnded(index, outcome); });
    const RunOutcome outcome = RunParallelBatch(
        records, jobs, counted, m_state,
        [this] {
            // As after each file of RunBatch: the bar lands on the file's boundary.
            m_state.ProgressCount = RoundToInt16(static_cast<double>(m_state.CurrentIndex * kStepsPerFile - 1));
            m_status.StepProgress();
        },
        m_afterUnconverted);
    if (outcome == RunOutcome::Converted || m_afterUnconverted == AfterUnconvertedFile::GoOn) {
        ClearFileList(m_state, m_frontend);
    }
    return outcome;
}

void ConversionRun::ResetRunState() {
    ResetRunProgress(m_state, m_frontend);
}

RunOutcome ConversionRun::RunBatch() {
    m_tally = BatchTally{};
    const bool continuing = m_afterUnconverted == AfterUnconvertedFile::GoOn;
    // The first file is always attempted: with an empty list it comes from the open dialog.
    m_state.CurrentIndex = 0;
    for (;;) {
        const RunOutcome outcome = ConvertSourceFile();
        FileEnded(m_state.CurrentIndex, outcome);
        if (outcome != RunOutcome::Converted && !continuing) {
            return outcome;
        }
        ++m_state.CurrentIndex;
        // Whatever number of status texts the file produced, the bar lands on its boundary.
        m_state.ProgressCount = RoundToInt16(static_cast<double>(m_state.CurrentIndex * kStepsPerFile - 1));
        m_status.StepProgress();
        if (m_state.CurrentIndex >= m_state.FileCount) {
            ClearFileList(m_state, m_frontend);
            break;
        }
    }
    return m_tally.failed > 0      ? RunOutcome::Failed
           : m_tally.cancelled > 0 ? RunOutcome::Cancelled
                                   : RunOutcome::Converted;
}

void ConversionRun::FileEnded(std::int32_t index, RunOutcome outcome) {
    switch (outcome) {
    case RunOutcome::Converted:
        ++m_tally.converted;
        break;
    case RunOutcome::Cancelled:
        ++m_tally.cancelled;
        break;
    case RunOutcome::Failed:
        ++m_tally.failed;
        break;
    }
    if (m_fileEnded) {
        m_fileEnded(index, outcome);
    }
}

bool ConversionRun::EndsProgram(RunOutcome outcome) const {
    return outcome == RunOutcome::Failed && m_afterUnconverted == AfterUnconvertedFile::Stop;
}

RunOutcome ConversionRun::ConvertSourceFile() {
    // On the heap: the per-file records (trace buffers, marker table, reader) are large.
    const auto conversion = std::make_unique<FileConversion>(Environment());
    return conversion->Convert();
}

ConversionEnvironment ConversionRun::Environment() {
    return ConversionEnvironment{m_excel, m_settings, m_state, m_status, m_frontend, m_dialogInitialDir};
}

} // namespace vantrel
