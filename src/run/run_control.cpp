/*
 * Prepares the progress display for a run, copies the window's output choice into the run or the
 * settings, and winds a run down.
 */
#include "run/run_control.h"

namespace vantrel {

namespace {
constexpr double kFinishWaitSeconds = 0.5;
} // namespace

void ResetRunProgress(RunState& state, Frontend& frontend) {
    state.CurrentIndex = 0;
    state.ProgressCount = 0;
    // Three files give 0 to 150; an empty list still gets 50 steps, so the range is not empty.
    frontend.SetProgressRange(0, state.FileCount < 1 ? kProgressStepsPerFile : state.FileCount * kProgressStepsPerFile);
    frontend.SetPercentText("");
}

void CaptureOutputChoice(const OutputChoice& choice, RunState& state, AppSettings& settings) {
    // Only the run state takes the directory; settings.OutputDir keeps its value until
    // StoreMainWindowChoice.
    state.RunOutputDir = choice.directory;
    settings.AutoSaveToDir = choice.autoSaveToDir;
}

void StoreMainWindowChoice(const OutputChoice& choice, AppSettings& settings) {
    settings.OutputDir = choice.directory;
    settings.AutoSaveToDir = choice.autoSaveToDir;
}

void DisableMainControls(Frontend& frontend) {
    frontend.SetMainControlsEnabled(false);
}

void EnableMainControls(Frontend& frontend) {
    frontend.SetMainControlsEnabled(true);
}

void FinishRun(StatusChannel& status, Frontend& frontend, const AppSettings& settings) {
    status.ShowStatus("Finish");
    if (settings.LogEnabled != 0) {
        status.AppendLog(kLogSeparator);
    }
    // Events are processed during this wait, so the controls are enabled only at the end.
    status.WaitWithEvents(kFinishWaitSeconds);
    frontend.SetProgressValue(0);
    // Set directly, since FormatPercentLabel turns 0 into "%".
    frontend.SetPercentText("0%");
    status.EndRun();
    EnableMainControls(frontend);
}

} // namespace vantrel
