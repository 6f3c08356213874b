// The hard stop of vantrel-convert: a second stop signal, or a first one that the run does not
// answer in time, ends the process at once and undoes the files the run has under way, as the
// run's own end would have. Each case runs in a child process of its own: a caught signal stays
// for the process's life.
#include "app/cli_terminal.h"
#include "common/scratch_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace vantrel::cli {
namespace {

namespace fs = std::filesystem;

// Registers file, takes `signals` stop signals, tells the stop answered when asked to, then goes on
// without looking at the stop, as a long stage does, for twice the grace.
[[noreturn]] void StopWhileBusy(const fs::path& file, int signals, bool answered) {
    // Never destroyed: the handler may reach it until the process ends.
    ScratchFiles& scratch = *new ScratchFiles(4);
    CatchStopSignals(scratch);
    static ScratchFiles::Entry entry = scratch.Add(file);
    for (int i = 0; i < signals; ++i) {
        std::raise(SIGINT);
    }
    if (answered) {
        StopAnswered();
    }
    std::this_thread::sleep_for(std::chrono::seconds(2 * kStopGraceSeconds));
    std::_Exit(StopSignal() == SIGINT ? 0 : 3);
}

TEST(StopSignals, AHardStopUndoesWhatTheRunHadUnderWay) {
    struct Case {
        const char* what;
        int signals;
        bool answered;
        int exitCode;
        bool fileLeft;
    };
    const Case cases[] = {
        {"a second signal", 2, false, 130, false},
        {"a first signal the run does not answer in time", 1, false, 130, false},
        {"a first signal the run answers", 1, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A name of its own that the child process finds too: on Windows it runs the test again
        // from its start, with temporary folders of its own. In the folder the test runs in, not
        // the shared temporary folder, where a run of another build's tests removes it meanwhile.
        const fs::path file = fs::current_path() / ("~$vantrel-stop-signals-" + std::to_string(c.signals) +
                                                    (c.answered ? "a" : "") + ".tmp");
        std::ofstream(file, std::ios::binary) << "half a workbook";
        EXPECT_EXIT(StopWhileBusy(file, c.signals, c.answered), ::testing::ExitedWithCode(c.exitCode),
                    c.exitCode == 130 ? "vantrel-convert: stopped at once by SIGINT" : "");
        EXPECT_EQ(fs::exists(file), c.fileLeft);
        fs::remove(file);
    }
}

} // namespace
} // namespace vantrel::cli
