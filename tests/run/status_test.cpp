/*
 * Checks how status texts, error boxes and progress steps reach the recorded front end, the
 * spreadsheet status bar and Log.txt, and how a run ends. The harness shares one state, settings
 * and front end with the status channel, so a test sets fields directly and then reads the
 * recorded calls. Progress tests open a run with BeginRun, then size the bar with
 * ResetRunProgress, and only then place the count. Calls recorded during setup are cleared where a
 * test compares the exact sequence. The last tests cover the timed wait and the program's folder.
 */
#include "run/status.h"

#include "run/clock.h"
#include "run/program_info.h"
#include "run/run_control.h"
#include "support/run_harness.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace vantrel {
namespace {

using testing::HarnessLogStamp;
using testing::RunHarness;

// The maximum is 50 per listed file, and an empty list still gets 50, so the percentage has no
// zero divisor. With two files and a count of 49, the step gives 50 of 100, "50%". With ten files
// the first step is 1 of 500, 0.2 percent, and a rounded zero shows no digit, just "%".
TEST(StatusChannel, ProgressAdvancesFiftyStepsPerFile) {
    struct Case {
        const char* what;
        int fileCount;
        std::int16_t countBefore;
        int maximum;
        int value;
        const char* label;
    };
    const Case cases[] = {
        {"two files, end of the first", 2, 49, 100, 50, "50%"},
        {"empty list", 0, 0, 50, 1, "2%"},
        {"ten files, first step", 10, 0, 500, 1, "%"},
        {"four files, first step: a half rounds up", 4, 0, 200, 1, "1%"},
        {"one file, last step", 1, 49, 50, 50, "100%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunHarness run;
        run.state.FileCount = c.fileCount;
        run.status.BeginRun();
        ResetRunProgress(run.state, run.frontend);
        EXPECT_EQ(run.frontend.progressMaximum, c.maximum);
        EXPECT_EQ(run.frontend.percentText, "");
        // Placed after the reset, so that the single step below starts from the case's own count.
        run.state.ProgressCount = c.countBefore;
        run.status.StepProgress();
        EXPECT_EQ(run.frontend.progressValue, c.value);
        EXPECT_EQ(run.frontend.percentText, c.label);
    }
}

// One file gives a maximum of 50. The step from 50 to 51 is still counted, but the front end gets
// no call, so the bar is never handed a value above its maximum.
TEST(StatusChannel, ProgressPastTheMaximumLeavesBarAndLabel) {
    RunHarness run;
    run.state.FileCount = 1;
    run.status.BeginRun();
    ResetRunProgress(run.state, run.frontend);
    run.state.ProgressCount = 50;
    run.frontend.calls.clear();
    run.status.StepProgress();
    EXPECT_EQ(run.state.ProgressCount, 51);
    EXPECT_TRUE(run.frontend.calls.empty());
}

TEST(StatusChannel, StatusGoesToLineStatusBarLogAndProgress) {
    RunHarness run;
    // Any nonzero value turns the log on: this test uses -1, others use 1.
    run.settings.LogEnabled = -1;
    std::vector<std::string> statusBar;
    run.status.SetSpreadsheetStatusBar([&](std::string_view text) { statusBar.emplace_back(text); });
    run.state.FileCount = 1;
    run.status.BeginRun();
    ResetRunProgress(run.state, run.frontend);
    run.frontend.calls.clear();

    run.status.ShowStatus("Analyzing the source file");

    // The text is shown before the step it causes, here 1 of 50, hence 2%.
    EXPECT_EQ(run.frontend.calls,
              (std::vector<std::string>{"status: Analyzing the source file", "progress: 1", "percent: 2%"}));
    EXPECT_EQ(statusBar, (std::vector<std::string>{"Analyzing the source file"}));
    EXPECT_EQ(run.LogText(), HarnessLogStamp() + "Analyzing the source file\r\n");
}

// Carriage returns and line feeds are dropped, with no space in their place, so each status text
// stays one log line and its words may run together. The second text is added after the first.
TEST(StatusChannel, LogLinesAreAppendedWithLineBreaksRemoved) {
    RunHarness run;
    run.settings.LogEnabled = 1;
    run.status.ShowStatus("Error occurred.\rExit from the application\r\rdetail");
    run.status.ShowStatus("one\r\ntwo\nthree");
    EXPECT_EQ(run.LogText(), HarnessLogStamp() + "Error occurred.Exit from the applicationdetail\r\n" +
                                 HarnessLogStamp() + "onetwothree\r\n");
}

// Relies on the harness's settings starting with the log off. Status texts, error boxes and the
// end of a run each write to the log when it is on, so all three are tried.
TEST(StatusChannel, NoLogFileWhileLoggingIsOff) {
    RunHarness run;
    run.status.ShowStatus("Analyzing the source file");
    run.status.ShowError("Error");
    FinishRun(run.status, run.frontend, run.settings);
    EXPECT_FALSE(std::filesystem::exists(run.programDir / "Log.txt"));
}

// The box and its status text come alike in a run and outside one (an error box of an idle
// window), but only a run's box steps the progress: outside one it would leave a sliver of a bar
// that no run fills, and a label that no longer says what the last run ended with.
TEST(StatusChannel, ErrorBoxThenStatusAndAStepOnlyInARun) {
    RunHarness run;
    const std::vector<std::string> box{"message[Error Message]: Can't be saved.", "status: Can't be saved."};
    run.status.ShowError("Can't be saved.");
    EXPECT_EQ(run.frontend.calls, box);
    EXPECT_EQ(run.frontend.messageIcons, (std::vector<MessageIcon>{MessageIcon::Critical}));
    EXPECT_EQ(run.state.ProgressCount, 0);

    run.state.FileCount = 1;
    run.status.BeginRun();
    ResetRunProgress(run.state, run.frontend);
    run.frontend.calls.clear();
    run.status.ShowError("Can't be saved.");
    // The step's own calls are filtered out here, so that the same two entries can be compared
    // inside and outside a run.
    EXPECT_EQ(run.frontend.CallsWithoutProgress(), box);
    EXPECT_EQ(run.frontend.progressValue, 1);
    EXPECT_EQ(run.state.ProgressCount, 1);

    FinishRun(run.status, run.frontend, run.settings);
    run.frontend.calls.clear();
    run.status.ShowError("Can't be saved.");
    EXPECT_EQ(run.frontend.calls, box);
    // This is the label FinishRun left; a step by the box would have replaced it.
    EXPECT_EQ(run.frontend.percentText, "0%");
}

TEST(StatusChannel, MissingProgramDirectoryShowsItsBoxOnce) {
    RunHarness run;
    run.settings.LogEnabled = 1;
    testing::FixedClock clock{2024, 1, 1, 0, 0, 0};
    // A channel of its own, pointed at a folder that does not exist, but recording into the
    // harness's front end. The box's own status text must not bring up a second box.
    StatusChannel status{run.frontend, run.state, run.settings, run.programDir / "gone", clock};
    status.ShowStatus("Reading general file information");
    EXPECT_EQ(run.frontend.CallsWithoutProgress(),
              (std::vector<std::string>{"status: Reading general file information",
                                        "message[Error Message]: Can not find Directory.",
                                        "status: Can not find Directory."}));
}

TEST(StatusChannel, OutputFailuresFailTheStageOnlyInsideAConversion) {
    RunHarness run;
    run.settings.LogEnabled = 1;
    std::filesystem::create_directory(run.programDir / "Log.txt"); // a log that cannot be opened
    run.status.ShowStatus("Finish");                               // outside: the line is lost
    {
        // The returned object marks the conversion until it leaves scope. Inside the block a log
        // failure is thrown to the caller; after it the same failure is swallowed again.
        auto conversion = run.status.EnterConversion();
        EXPECT_THROW(run.status.ShowStatus("Analyzing the source file"), LogWriteError);
    }
    EXPECT_FALSE(run.status.InConversion());
    EXPECT_NO_THROW(run.status.ShowStatus("Ready"));

    // With the log off, the status bar callback is the only output left that can fail.
    run.settings.LogEnabled = 0;
    run.status.SetSpreadsheetStatusBar([](std::string_view) { throw std::runtime_error("no spreadsheet"); });
    EXPECT_NO_THROW(run.status.ShowStatus("Finish"));
    auto conversion = run.status.EnterConversion();
    EXPECT_THROW(run.status.ShowStatus("Saving All"), std::runtime_error);
}

TEST(FinishRun, ShowsFinishLogsTheSeparatorWaitsAndEnablesControls) {
    RunHarness run;
    run.settings.LogEnabled = 1;
    run.state.FileCount = 2;
    DisableMainControls(run.frontend);
    run.status.BeginRun();
    ResetRunProgress(run.state, run.frontend);
    // Two files make the maximum 100, so the bar is already full. The "Finish" text steps to 101,
    // which draws nothing, and therefore no progress call stands between it and the wait.
    run.state.ProgressCount = 100;
    run.frontend.calls.clear();

    FinishRun(run.status, run.frontend, run.settings);

    EXPECT_EQ(run.frontend.calls,
              (std::vector<std::string>{"status: Finish", "wait: 0.5", "progress: 0", "percent: 0%", "controls: on"}));
    // The line of 70 dashes goes to the log only; the front end is never shown it.
    EXPECT_EQ(run.LogText(), HarnessLogStamp() + "Finish\r\n" + HarnessLogStamp() + std::string(70, '-') + "\r\n");
}

TEST(WaitProcessingEvents, EndsOnceTheTimeHasPassedOnTheSteadyClock) {
    // A wall clock may jump (midnight, a time change); the steady clock here advances 0.1 s per
    // round of events, so a half-second wait takes five rounds.
    auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(23);
    std::vector<std::chrono::nanoseconds> remaining;
    WaitProcessingEvents(
        0.5,
        [&](std::chrono::nanoseconds left) {
            remaining.push_back(left);
            now += std::chrono::milliseconds(100);
        },
        [&] { return now; });
    // The rounds are told 500, 400, 300, 200 and 100 ms; at zero left no sixth one starts.
    ASSERT_EQ(remaining.size(), 5u);
    EXPECT_EQ(remaining.front(), std::chrono::milliseconds(500));
    EXPECT_EQ(remaining.back(), std::chrono::milliseconds(100));

    // A wait of zero still handles events once, and ends although the clock does not move.
    int rounds = 0;
    WaitProcessingEvents(
        0, [&](std::chrono::nanoseconds) { ++rounds; }, [&] { return now; });
    EXPECT_EQ(rounds, 1);
}

// Depends on the test executable being named run_tests; renaming it means changing both branches.
TEST(ProgramDirectory, IsTheFolderOfTheRunningExecutable) {
#ifdef _WIN32
    EXPECT_TRUE(std::filesystem::is_regular_file(ProgramDirectory() / "run_tests.exe"));
#else
    EXPECT_TRUE(std::filesystem::is_regular_file(ProgramDirectory() / "run_tests"));
#endif
}

} // namespace
} // namespace vantrel
