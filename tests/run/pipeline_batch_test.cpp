// Batches through the scripted front end: the stages' status texts in order, the progress
// arithmetic, what happens to the engine and the list after each file, cancelled dialogs.
#include "pipeline_harness.h"

#include "excel/workbook.h"
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace vantrel {
namespace {

using testing::PipelineHarness;
using testing::SpectrumSource;
using testing::TempDir;
using Texts = std::vector<std::string>;

// The status texts of one file from its start up to its first screen. A file without screens goes
// straight on to "Saving All", and a batch repeats the whole block for each file.
const Texts kFileStart = {"Analyzing the source file",    "Reading general file information",
                          "Check excel version",          "Get output Data address",
                          "Creating the output workbook", "Saving general information to the workbook",
                          "Analyzing screen data"};

// Joins the blocks in the order given, so an expected run can be written stage by stage, with
// single extra texts between the shared blocks.
Texts Concat(std::initializer_list<Texts> parts) {
    Texts all;
    for (const Texts& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// The calls from the first entry equal to `from` up to (not including) the next status after it.
Texts CallsFrom(const Texts& calls, const std::string& from) {
    auto first = std::find(calls.begin(), calls.end(), from);
    // A status that never came gives an empty result, so the comparison in the test fails and
    // first + 1 is not formed from the end of the log.
    if (first == calls.end()) {
        return {};
    }
    // The search starts one past the match, since the match is itself a status and would end the
    // range at once. When no status follows, as after "Finish", the range runs to the end of the
    // log.
    auto last = std::find_if(first + 1, calls.end(), [](const std::string& c) { return c.starts_with("status: "); });
    return Texts(first, last);
}

TEST(PipelineBatch, TwoFilesShowEveryStageAndLandOnFileBoundaries) {
    PipelineHarness h;
    // The second file has a screen without traces: its configuration and markers are still written.
    h.List({h.Source("first.xml", SpectrumSource({2}).Xml()), h.Source("second.csv", SpectrumSource({1, 0}).Csv())});
    // Listing the files may record calls of its own; without this the first call checked below
    // need not be the one that turns the controls off.
    h.frontend.calls.clear();

    ASSERT_EQ(h.StartIntoOutDir(), RunOutcome::Converted) << h.Messages();

    // The texts of a screen with one trace. The first file's second trace adds one text of its own
    // between this block and the markers.
    const Texts screen1WithTraces = {
        "Retrieving information about screen 1",         "retrieving marker information",
        "Saving configuration information for screen 1", "Analyzing traces for screen 1",
        "Processing X axis data for screen 1",           "Processing Y axis data for trace A"};
    const Texts markers = {"Saving Marker information", "Displaying markers on the graph"};
    // Without traces there are no axis texts, but the analysis of the traces is still announced
    // and the marker block still follows.
    const Texts screen2WithoutTraces = {"Retrieving information about screen 2", "retrieving marker information",
                                        "Saving configuration information for screen 2",
                                        "Analyzing traces for screen 2"};
    // "Finish" comes once, after the last file, while "Saving All" closes each file.
    const Texts expected = Concat({kFileStart,
                                   screen1WithTraces,
                                   {"Processing Y axis data for trace B"},
                                   markers,
                                   {"Saving All"},
                                   kFileStart,
                                   screen1WithTraces,
                                   markers,
                                   screen2WithoutTraces,
                                   markers,
                                   {"Saving All", "Finish"}});
    EXPECT_EQ(h.PipelineStatuses(), expected);

    // Each status takes one step of the 100; the end of a file puts the bar on its boundary.
    const Texts& calls = h.frontend.calls;
    const Texts statuses = h.frontend.StatusTexts();
    // The position of the first "Saving All", counted from 1, is the step the bar should stand on.
    // The stage texts expected up to there number 7 + 6 + 1 + 2 + 1 = 17; the figure is taken from
    // the log, so it follows the statuses actually shown.
    const auto firstFileSteps = std::find(statuses.begin(), statuses.end(), "Saving All") - statuses.begin() + 1;
    const std::string n = std::to_string(firstFileSteps);
    // The bar first takes the ordinary step for this status and then jumps to 50, the end of the
    // first of two files on a scale of 100.
    EXPECT_EQ(CallsFrom(calls, "status: Saving All"),
              (Texts{"status: Saving All", "progress: " + n, "percent: " + n + "%", "progress: 50", "percent: 50%"}));
    // The bar returns to zero only after the wait, and the controls come back last.
    EXPECT_EQ(CallsFrom(calls, "status: Finish"),
              (Texts{"status: Finish", "wait: 0.5", "progress: 0", "percent: 0%", "controls: on"}));
    EXPECT_EQ(calls.front(), "controls: off");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "range: 0..100"), calls.end());
    // This searches from the back, so the call made just after the boundary is one step nearer to
    // rbegin: boundary - 1 is the percent text that followed. It exists because the "Finish" calls
    // come later in the log.
    const auto boundary = std::find(calls.rbegin(), calls.rend(), "progress: 100");
    ASSERT_NE(boundary, calls.rend());
    EXPECT_EQ(*(boundary - 1), "percent: 100%");

    // Two listed files: the engine was quit after each, nothing is shown, the list is emptied.
    EXPECT_TRUE(h.frontend.Calls("show workbook: ").empty());
    // With more than one file no workbook stays open, so the state must not keep a pointer to one.
    EXPECT_EQ(h.run.State().OutputWorkbook, nullptr);
    EXPECT_EQ(h.run.State().FileCount, 0);
    EXPECT_TRUE(std::filesystem::exists(h.OutFile("first.xlsx")));
    EXPECT_TRUE(std::filesystem::exists(h.OutFile("second.xlsx")));
    EXPECT_EQ(h.run.State().ExcelVersion, 16);
    EXPECT_TRUE(h.frontend.Calls("message").empty());
}

TEST(PipelineBatch, OneFileStaysOpenAndIsShown) {
    struct Case {
        const char* what;
        bool listed;
    };
    for (const Case c : {Case{"listed", true}, Case{"chosen in the open dialog", false}}) {
        SCOPED_TRACE(c.what);
        PipelineHarness h;
        // No screens at all: the workbook still gets its general information and is saved.
        const std::string source = h.Source("one.xml", SpectrumSource({}).Xml());
        if (c.listed) {
            h.List({source});
        } else {
            // The list stays empty in this case, so the source has to come from the open dialog.
            h.frontend.openAnswers.push_back(source);
        }

        ASSERT_EQ(h.StartIntoOutDir(), RunOutcome::Converted) << h.Messages();

        EXPECT_EQ(h.PipelineStatuses(), Concat({kFileStart, {"Saving All", "Finish"}}));
        EXPECT_EQ(h.frontend.Calls("show workbook: "), Texts{h.OutFile("one.xlsx")});
        // Stops the test on a null pointer, since the checks below read through it.
        ASSERT_NE(h.run.State().OutputWorkbook, nullptr);
        // Unlike after a batch of two, the engine keeps running because its workbook is left open.
        // Its alerts must be on again by then, and its status bar shows the last text.
        EXPECT_TRUE(h.run.Excel().IsRunning());
        EXPECT_TRUE(h.run.Excel().Application().DisplayAlerts());
        EXPECT_EQ(h.run.Excel().Application().StatusBar(), "Finish");
        EXPECT_EQ(h.run.State().OutputWorkbook->FullName(), std::filesystem::path(h.OutFile("one.xlsx")));
        EXPECT_EQ(h.run.State().OutputWorkbook->ActiveSheet().Name(), "Report");
        EXPECT_TRUE(std::filesystem::exists(h.OutFile("one.xlsx")));
        // A listed file must not bring up the open dialog; an empty list asks exactly once.
        EXPECT_EQ(h.frontend.Calls("open[").size(), c.listed ? 0U : 1U);
    }
}

TEST(PipelineBatch, CancelledDialogsStopTheBatchQuietly) {
    // An empty list and a cancelled open dialog; a listed file and a cancelled Save As dialog.
    {
        PipelineHarness h;
        h.frontend.openAnswers.push_back("");
        ASSERT_EQ(h.StartIntoOutDir(), RunOutcome::Cancelled);
        // A cancel still goes through the closing steps: the window is shown again, "Finish" and
        // its wait follow, and the controls are turned back on. No further stage of the file is
        // announced.
        EXPECT_EQ(h.frontend.CallsWithoutProgress(),
                  (Texts{"controls: off", "status: Analyzing the source file", "hide",
                         "open[Open TQ5600 Family source file] dir=" + h.run.DialogInitialDir() +
                             " filter=XML Files TQ5620 family (*.xml),*.xml,(*.csv),*.csv,All Files (*.*),*.* -> ",
                         "show", "status: Finish", "wait: 0.5", "controls: on"}));
    }
    {
        PipelineHarness h;
        const std::string first = h.Source("first.xml", SpectrumSource({1}).Xml());
        h.List({first, h.Source("second.xml", SpectrumSource({1}).Xml())});
        // One answer is enough although two files are listed, since the cancel at the first ends
        // the batch.
        h.frontend.saveAsAnswers.push_back("");

        // The zero turns automatic saving off, so the Save As dialog is asked although a directory
        // is given.
        ASSERT_EQ(h.run.StartConversion(OutputChoice{h.OutDir(), 0}), RunOutcome::Cancelled);

        // The cancel falls between finding the output name and creating the workbook, so no
        // creation is announced.
        EXPECT_EQ(h.PipelineStatuses(), (Texts{"Analyzing the source file", "Reading general file information",
                                               "Check excel version", "Get output Data address", "Finish"}));
        EXPECT_EQ(h.frontend.Calls("saveas"), Texts{"[Save Results As] initial=" + h.HomeFile("first.xlsx") +
                                                    " filter=Excel Files (*.xlsx),*.xlsx -> "});
        // The list is kept whole, the cancelled file still first, so the same batch can be started
        // again.
        EXPECT_EQ(h.run.State().FileCount, 2);
        EXPECT_EQ(h.run.State().FileList[0].path, first);
        EXPECT_EQ(h.run.Settings().AutoSaveToDir, 0);
        // A cancelled choice must leave no file behind, neither in the chosen directory nor in the
        // one the dialog offered.
        EXPECT_TRUE(std::filesystem::is_empty(h.work / "out"));
        EXPECT_TRUE(std::filesystem::is_empty(h.work / "home"));
        EXPECT_TRUE(h.frontend.Calls("message").empty());
        EXPECT_TRUE(h.frontend.controlsEnabled);
    }
}

// Two sources of one workbook name in one Start: the later one never replaces what the earlier one
// wrote, even where the settings replace without asking. It stops the window's batch quietly, the
// list kept and the reason beside the status line; a batch that goes on converts the files after
// it. The next Start is a new run: its first file replaces its own workbook as any file does.
TEST(PipelineBatch, AWorkbookWrittenInTheRunIsNotReplacedByAnotherSource) {
    for (const BatchMode mode : {BatchMode::StopAtUnconvertedFile, BatchMode::ContinueWithNextFile}) {
        const bool goesOn = mode == BatchMode::ContinueWithNextFile;
        SCOPED_TRACE(goesOn ? "going on" : "stopping");
        PipelineHarness h(kEngineMajorVersion, mode);
        h.run.LoadStartupSettings();
        h.run.Settings().WarnOverwrite = 0;
        // The default workbook name ends at the first period of the source name, so this source
        // and the next both lead to "2026.xlsx".
        const std::string first = h.Source("2026.12.18_sweep.xml", SpectrumSource({1}).Xml());
        const std::string second = h.Source("2026.12.19_sweep.xml", SpectrumSource({1, 1}).Xml());
        const std::string third = h.Source("other.csv", SpectrumSource({1}).Csv());
        h.List({first, second, third});

        // Both modes return Cancelled once a file was skipped, even when the batch went on and
        // converted the rest. The tally tells them apart.
        EXPECT_EQ(h.StartIntoOutDir(), RunOutcome::Cancelled);

        // Kept to compare with the workbook after the second run.
        const std::string firstBook = TempDir::Read(h.OutFile("2026.xlsx"));
        EXPECT_EQ(h.frontend.Calls("note: "),
                  Texts{"Skipped 2026.12.19_sweep.xml: 2026.xlsx was written from 2026.12.18_sweep.xml in this run"});
        EXPECT_EQ(std::filesystem::exists(h.OutFile("other.xlsx")), goesOn);
        // Going on, the first and third files are converted and one is skipped; stopping, the
        // third is never reached, so one is converted and one skipped.
        EXPECT_EQ(h.run.LastBatch(), (BatchTally{goesOn ? 2 : 1, 1, 0}));
        // Stopping keeps all three entries, while a batch that ran to its end empties the list
        // despite the skipped file.
        EXPECT_EQ(h.run.State().FileCount, goesOn ? 0 : 3);

        // A new run: the file skipped before comes first now and replaces the workbook.
        ClearFileList(h.run.State(), h.frontend);
        // The order is turned round, so the source skipped before now writes "2026.xlsx" and the
        // other one is refused.
        h.List({second, first});
        h.frontend.calls.clear();
        EXPECT_EQ(h.StartIntoOutDir(), RunOutcome::Cancelled);
        // The two sources differ in their number of screens, so a changed workbook shows that the
        // new run really replaced the file.
        EXPECT_NE(TempDir::Read(h.OutFile("2026.xlsx")), firstBook);
        EXPECT_EQ(h.frontend.Calls("note: "),
                  Texts{"Skipped 2026.12.18_sweep.xml: 2026.xlsx was written from 2026.12.19_sweep.xml in this run"});
    }
}

TEST(PipelineBatch, OverwriteQuestionLoopsBackToSaveAs) {
    struct Case {
        const char* what;
        std::vector<bool> answers;
        std::string written; // below out/
    };
    const Case cases[] = {
        {"yes replaces the file", {true}, "run.xlsx"},
        {"no offers Save As with the declined name", {false}, "other.xlsx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PipelineHarness h;
        // Only the part before the first period names the workbook, so this source aims at the
        // "run.xlsx" written next.
        h.List({h.Source("run.old.xml", SpectrumSource({1}).Xml())});
        h.work.Write("out/run.xlsx", "old bytes");
        h.frontend.yesNoAnswers.assign(c.answers.begin(), c.answers.end());
        // Queued in both cases, but taken only when the overwrite is declined.
        h.frontend.saveAsAnswers.push_back(h.OutFile("other.xlsx"));

        ASSERT_EQ(h.StartIntoOutDir(), RunOutcome::Converted) << h.Messages();

        EXPECT_EQ(h.frontend.Calls("ask["),
                  Texts{h.OutFile("run.xlsx") + " already exists]: Do you want to overwrite this file" +
                        (c.answers[0] ? " -> yes" : " -> no")});
        EXPECT_EQ(h.frontend.Calls("show workbook: "), Texts{h.OutFile(c.written)});
        // An .xlsx file is a ZIP archive and begins with "PK"; the placeholder text begins with
        // "ol", so this tells a new workbook from the old file.
        EXPECT_EQ(testing::TempDir::Read(h.work / "out" / c.written).substr(0, 2), "PK");
        if (!c.answers[0]) {
            EXPECT_EQ(h.frontend.Calls("saveas")[0], "[Save Results As] initial=" + h.OutFile("run.xlsx") +
                                                         " filter=Excel Files (*.xlsx),*.xlsx -> " +
                                                         h.OutFile("other.xlsx"));
            // Declining must leave the existing file untouched even though the conversion succeeds
            // under another name.
            EXPECT_EQ(testing::TempDir::Read(h.work / "out" / "run.xlsx"), "old bytes");
        }
    }
}

TEST(PipelineBatch, EngineVersionChoosesExtensionAndGraphSheets) {
    struct Case {
        int version;
        std::int32_t createGraphSheets;
        const char* file;
        bool graphSheets;
    };
    // Version 11 writes .xls and the later ones .xlsx. Graph sheets need both version 11 and the
    // setting: the setting alone does nothing from 12 on, and version 11 with the setting at 0
    // makes none.
    const Case cases[] = {
        {11, 1, "run.xls", true},   {11, 0, "run.xls", false},  {12, 1, "run.xlsx", false},
        {14, 1, "run.xlsx", false}, {16, 1, "run.xlsx", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        PipelineHarness h(c.version);
        h.run.Settings().CreateGraphSheets = c.createGraphSheets;
        h.List({h.Source("run.csv", SpectrumSource({1}).Csv())});

        ASSERT_EQ(h.StartIntoOutDir(), RunOutcome::Converted) << h.Messages();

        EXPECT_EQ(h.run.State().ExcelVersion, c.version);
        EXPECT_TRUE(std::filesystem::exists(h.OutFile(c.file)));
        const Texts statuses = h.PipelineStatuses();
        const bool copied =
            std::find(statuses.begin(), statuses.end(), "Copying graphs to separate sheets") != statuses.end();
        EXPECT_EQ(copied, c.graphSheets);
        // The last text is "Finish", so the one before it must be the save; any copying of graphs
        // therefore happens before the workbook is saved.
        EXPECT_EQ(statuses[statuses.size() - 2], "Saving All");
    }
}

TEST(PipelineBatch, CommandLineFilesUseTheStartUpOutputDirectory) {
    PipelineHarness h;
    // The directory is placed in the state directly, because this way of running takes no output
    // choice as an argument.
    h.run.State().RunOutputDir = h.OutDir();
    h.List({h.Source("cli.xml", SpectrumSource({1}).Xml())});
    h.frontend.calls.clear();

    ASSERT_EQ(h.run.RunCommandLineFiles(), RunOutcome::Converted) << h.Messages();

    EXPECT_TRUE(std::filesystem::exists(h.OutFile("cli.xlsx")));
    // The controls are off before the progress range is set, and their return is the very last
    // call.
    EXPECT_EQ(h.frontend.calls.at(0), "controls: off");
    EXPECT_EQ(h.frontend.calls.at(1), "range: 0..50");
    EXPECT_EQ(h.frontend.calls.back(), "controls: on");

    // Nothing listed: nothing runs, and the bar and its label keep what they show.
    PipelineHarness idle;
    // An empty list counts as Converted, not Cancelled, and opens no dialog to ask for a file.
    ASSERT_EQ(idle.run.RunCommandLineFiles(), RunOutcome::Converted) << idle.Messages();
    EXPECT_EQ(idle.frontend.calls, Texts{});
}

// A screen whose logarithmic X axis starts below zero is drawn linear, but only for itself: the
// value Data.ini had is the value the next save writes, whatever the run converted.
TEST(PipelineBatch, TheSavedLinearOverrideIsTheLoadedOneAfterALogAxisStartingBelowZero) {
    testing::SourceBuilder source;
    auto logScreen = testing::SpectrumScreen();
    // The entries are taken by reference so that the changes reach logScreen itself; the remaining
    // values of the screen stay as they were.
    for (auto& [id, value] : logScreen) {
        if (id == "HS") {
            value = "LOG";
        } else if (id == "FA") {
            value = "-1000";
        }
    }
    // The same screen goes in twice, so the override is needed for each of them and has to be
    // undone or kept apart both times.
    source.General("NBCTXT", "2")
        .General("TP", "3")
        .Screen(logScreen)
        .Trace("dBm", {"-1", "-2", "-3"})
        .Screen(logScreen)
        .Trace("dBm", {"-4", "-5", "-6"});
    const struct {
        std::int16_t loaded;
        std::int16_t floorOn;
        const char* savedLine; // line 15 of Data.ini
    } cases[] = {{0, 0, " 0 "}, {0, 1, " 0 "}, {-1, 0, "-1 "}, {1, 1, " 1 "}};
    // The saved line keeps a place for the sign: 0 is written as " 0 " and -1 as "-1 ", each with
    // a blank after it. The axis floor is tried on and off for the loaded value 0, and neither may
    // change what is saved.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "loaded " << c.loaded << ", floor " << c.floorOn);
        PipelineHarness h;
        h.run.Settings().XAxisLinearOverride = c.loaded;
        h.run.Settings().LogAxisFloorOn = c.floorOn;
        h.List({h.Source("log.xml", source.Xml())});

        ASSERT_EQ(h.StartIntoOutDir(), RunOutcome::Converted) << h.Messages();

        EXPECT_EQ(h.run.Settings().XAxisLinearOverride, c.loaded);
        const std::string text = FormatSettingsText(h.run.Settings());
        std::vector<std::string> lines;
        // Relies on each line, the last one included, ending in "\r\n": end + 2 then skips the
        // break and reaches text.size() after the last line, which ends the loop without an extra
        // empty entry.
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find("\r\n", at);
            lines.push_back(text.substr(at, end - at));
            at = end + 2;
        }
        // Stops on a wrong number of lines before index 14, the fifteenth line, is read.
        ASSERT_EQ(lines.size(), 18U) << text;
        EXPECT_EQ(lines[14], c.savedLine);
    }
}

TEST(PipelineBatch, StartUpReadsTheSettingsBesideTheProgram) {
    PipelineHarness h;
    // Just two lines are given, the output directory and the automatic saving switch; a file this
    // short is still accepted.
    h.programDir.Write("Data.ini", "/data/out\r\n0\r\n");
    // A count left from before, so that the zero below shows that loading resets it.
    h.run.State().FileCount = 3;
    h.run.LoadStartupSettings();
    EXPECT_EQ(h.run.Settings().OutputDir, "/data/out");
    EXPECT_EQ(h.run.Settings().AutoSaveToDir, 0);
    // The loaded directory is also copied into the run's state, which is where a run looks for it.
    EXPECT_EQ(h.run.State().RunOutputDir, "/data/out");
    EXPECT_EQ(h.run.State().FileCount, 0);

    // A settings file that cannot be read leaves the defaults (the output directory is empty at
    // start-up and stays so).
    PipelineHarness fresh;
    // A value other than the default, so that the comparison below fails if a failed load leaves
    // earlier settings in place.
    fresh.run.Settings().LogEnabled = 1;
    // The load reports a failure as a non-empty text and success as an empty one.
    EXPECT_NE(fresh.run.LoadStartupSettings(fresh.work / "missing.ini"), "");
    EXPECT_TRUE(fresh.run.Settings() == AppSettings{});
    // The same object loads correctly after the failure, this time from a path given explicitly
    // instead of the file beside its own program.
    ASSERT_EQ(fresh.run.LoadStartupSettings(h.programDir / "Data.ini"), "");
    EXPECT_EQ(fresh.run.State().RunOutputDir, "/data/out");
}

} // namespace
} // namespace vantrel
