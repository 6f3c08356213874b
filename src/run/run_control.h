#pragma once

#include "run/frontend.h"
#include "run/run_state.h"
#include "run/status.h"
#include "settings/app_settings.h"

#include <cstdint>
#include <string>

namespace vantrel {

// What the main window's output directory box and auto-save check box hold.
struct OutputChoice {
    std::string directory;
    std::int32_t autoSaveToDir = 1; // the check box's value, 0 or 1
};

// The run-state and progress-bar part of resetting for a run: CurrentIndex and ProgressCount := 0,
// bar range 0 to FileCount x 50 (50 for a list of none), percentage label cleared. The pipeline's
// reset adds the reader's per-run tables.
void ResetRunProgress(RunState& state, Frontend& frontend);

// At Start: RunOutputDir := the box's directory; AutoSaveToDir := the check box's value.
void CaptureOutputChoice(const OutputChoice& choice, RunState& state, AppSettings& settings);

// "Save": OutputDir := the box's directory; AutoSaveToDir := the check box's value. (The caller then
// saves the settings.)
void StoreMainWindowChoice(const OutputChoice& choice, AppSettings& settings);

// Every way to start, edit the list, open a dialog or drop files is switched off / back on.
void DisableMainControls(Frontend& frontend);
void EnableMainControls(Frontend& frontend);

// The end of every run that did not fail: status "Finish", the 70-hyphen line in the log when
// logging is on, the half-second wait, bar value 0 and label "0%", the run's end (StatusChannel::
// EndRun), controls enabled. Call it outside
// any conversion scope, so a log that cannot be written loses its line without failing.
void FinishRun(StatusChannel& status, Frontend& frontend, const AppSettings& settings);

} // namespace vantrel
