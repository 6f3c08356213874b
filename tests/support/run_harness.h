#pragma once

#include "run/run_state.h"
#include "run/status.h"
#include "settings/app_settings.h"
#include "support/fixed_clock.h"
#include "support/scripted_frontend.h"
#include "support/temp_dir.h"

#include <locale>

namespace vantrel::testing {

// The records a run works on, wired to a scripted front end: the program directory is a fresh
// temporary directory, the clock is HarnessClock, and the log uses the classic locale (so a log
// line starts HarnessLogStamp()).
struct RunHarness {
    ScriptedFrontend frontend;
    RunState state;
    AppSettings settings;
    TempDir programDir;
    FixedClock clock = HarnessClock();
    StatusChannel status{frontend, state, settings, programDir.path(), clock, std::locale::classic()};

    std::string LogText() const { return TempDir::Read(programDir / "Log.txt"); }
};

} // namespace vantrel::testing
