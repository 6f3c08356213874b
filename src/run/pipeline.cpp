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

} // namespace

ConversionRun::ConversionRun(Frontend& frontend, RunSetup setup)
    : m_frontend(frontend), m_programDir(std::move(setup.programDir)),
      m_dialogInitialDir(std::move(setup.dialogInitialDir)), m_ownClock(OwnClockUnless(setup.clock)),
      m_status(frontend, m_state, m_settings, m_programDir, setup.clock != nullptr ? *setup.clock : *m_ownClock,
               std::move(setup.logLocale)),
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
    if (outcome != RunOutcome::Failed) {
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
    if (outcome != RunOutcome::Failed) {
        FinishRun(m_status, m_frontend, m_settings);
    }
    return outcome;
}

void ConversionRun::ResetRunState() {
    ResetRunProgress(m_state, m_frontend);
}

RunOutcome ConversionRun::RunBatch() {
    // The first file is always attempted: with an empty list it comes from the open dialog.
    m_state.CurrentIndex = 0;
    RunOutcome outcome = ConvertSourceFile();
    while (outcome == RunOutcome::Converted) {
        ++m_state.CurrentIndex;
        // Whatever number of status texts the file produced, the bar lands on its boundary.
        m_state.ProgressCount = RoundToInt16(static_cast<double>(m_state.CurrentIndex * kStepsPerFile - 1));
        m_status.StepProgress();
        if (m_state.CurrentIndex >= m_state.FileCount) {
            ClearFileList(m_state, m_frontend);
            break;
        }
        outcome = ConvertSourceFile();
    }
    return outcome;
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
