// The failure path: its message, "Ready", the partly built workbook saved under its name, the engine
// quit, and an outcome that ends the program; DebugMode letting exceptions through.
#include "pipeline_harness.h"

#include "reader/reader_errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace vantrel {
namespace {

using testing::PipelineHarness;
using testing::SourceBuilder;
using testing::SpectrumScreen;
using testing::SpectrumSource;
using Texts = std::vector<std::string>;

// The start of each failure message. A detail follows directly; a cause gets one more "\r" in
// front, so with no detail there are three in a row before it.
const std::string kHeading = "Error occurred.\rExit from the application\r\r";

// The front-end calls from the failure message on (progress left out).
Texts FailureCalls(const PipelineHarness& h) {
    const Texts calls = h.frontend.CallsWithoutProgress();
    // Without a failure the search ends at calls.end() and the result is empty, so the tests check
    // its size before they index it.
    const auto first = std::find_if(calls.begin(), calls.end(),
                                    [](const std::string& c) { return c.starts_with("status: Error occurred."); });
    return Texts(first, calls.end());
}

// The status line and the log show message; the box adds the source's path on the next line, in
// place of an empty detail.
Texts ExpectedFailureCalls(const std::string& message, const std::string& source) {
    const std::string box = message + (message.ends_with("\r\r") ? "" : "\r") + source;
    return {"status: " + message, "message[Error Message]: " + box, "status: " + message, "status: Ready"};
}

// Four sound screens, one more than a conversion takes. The fourth fails, named "screen 4" in the
// status text but "screen 3" in the exception, which counts from zero.
std::string FourScreens() {
    SourceBuilder source;
    source.General("NBCTXT", "4").General("TP", "3");
    for (int s = 0; s < 4; ++s) {
        source.Screen(SpectrumScreen()).Trace("dBm", {"-1", "-2", "-3"});
    }
    return source.Xml();
}

// The first screen is ordinary, so the workbook already has content when the second one's function
// name is refused.
std::string UnknownDigitalFunctionOnScreen2() {
    return SourceBuilder()
        .General("NBCTXT", "2")
        .General("TP", "3")
        .Screen(SpectrumScreen())
        .Screen({{"DGT_EXE", "ON"}, {"DGT_MEASFUNCTION", "iq-time"}})
        .Xml();
}

TEST(PipelineFailure, MessageReadyAndWhatIsLeftBehind) {
    struct Case {
        const char* what;
        std::string name;
        std::string bytes;
        std::string detail;     // what ends the message
        std::string cause;      // the start of the exception's line after it, "" for none
        bool workbookBegun;     // saved under its output name, engine quit
        std::string beforeLast; // the status text shown just before the failure message
    };
    const Case cases[] = {
        {"invalid CSV", "bad.csv", "no fields on this line\r\n", std::string(kInvalidCsvDetail), "", false,
         "Analyzing the source file"},
        {"no general information", "bad.xml", "<Other/>", "Not Orvex Data.", "", false,
         "Reading general file information"},
        {"model not accepted", "bad.xml", SourceBuilder().Model("TQ9999").Xml(), "Not Orvex data.", "", false,
         "Reading general file information"},
        {"missing CSV file", "", "", "", "the source file ", false, "Analyzing the source file"},
        {"unknown digital function on screen 2", "digital.xml", UnknownDigitalFunctionOnScreen2(), "", "", true,
         "Retrieving information about screen 2"},
        {"four screens", "four.xml", FourScreens(), "", "screen 3 is outside", true,
         "Retrieving information about screen 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PipelineHarness h;
        const std::string source = c.name.empty() ? h.OutFile("missing.csv") : h.Source(c.name, c.bytes);
        h.List({source});

        ASSERT_EQ(h.StartIntoOutDir(), RunOutcome::Failed);

        const Texts calls = FailureCalls(h);
        ASSERT_EQ(calls.size(), 4U);
        const std::string message = calls[0].substr(8);
        // One blank line below the heading, whether a detail or an exception's cause comes first.
        const std::string expectedStart =
            kHeading + c.detail + (c.cause.empty() ? "" : (c.detail.empty() ? "" : "\r") + c.cause);
        EXPECT_EQ(message.substr(0, expectedStart.size()), expectedStart);
        if (c.cause.empty()) {
            EXPECT_EQ(message, kHeading + c.detail);
        }
        EXPECT_EQ(calls, ExpectedFailureCalls(message, source));
        EXPECT_EQ(h.frontend.messageIcons, std::vector<MessageIcon>{MessageIcon::Critical});
        const Texts statuses = h.frontend.StatusTexts();
        EXPECT_EQ(statuses[statuses.size() - 4], c.beforeLast);

        // The program ends: no "Finish", the controls stay off, the list is not emptied.
        EXPECT_FALSE(h.frontend.controlsEnabled);
        EXPECT_EQ(h.run.State().FileCount, 1);
        EXPECT_EQ(h.run.State().OutputWorkbook, nullptr);
        const std::string output = h.OutFile(
            std::filesystem::path(c.name.empty() ? "missing.csv" : c.name).replace_extension(".xlsx").string());
        EXPECT_EQ(std::filesystem::exists(output), c.workbookBegun);
        if (c.workbookBegun) {
            EXPECT_EQ(testing::TempDir::Read(output).substr(0, 2), "PK");
        }
        EXPECT_EQ(h.run.Excel().IsRunning(), !c.workbookBegun);
    }
}

// An earlier workbook is replaced by the complete new one only: a file that fails after the output
// path was agreed leaves it byte for byte, saves no partial workbook over it, and says so in one
// more line; the status texts are those of the same failure into a new name.
TEST(PipelineFailure, AFailureOverAnEarlierWorkbookKeepsIt) {
    struct Case {
        const char* what;
        std::string name;
        std::string bytes;
    };
    const Case cases[] = {
        {"unknown digital function on screen 2", "digital.xml", UnknownDigitalFunctionOnScreen2()},
        {"four screens", "four.xml", FourScreens()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PipelineHarness fresh;
        fresh.List({fresh.Source(c.name, c.bytes)});
        ASSERT_EQ(fresh.StartIntoOutDir(), RunOutcome::Failed);

        PipelineHarness h;
        h.run.Settings().WarnOverwrite = 0;
        const std::string book = h.OutFile(std::filesystem::path(c.name).replace_extension(".xlsx").string());
        h.work.Write("out/" + std::filesystem::path(book).filename().string(), "the earlier workbook");
        h.List({h.Source(c.name, c.bytes)});

        ASSERT_EQ(h.StartIntoOutDir(), RunOutcome::Failed);

        const Texts calls = FailureCalls(h);
        ASSERT_EQ(calls.size(), 4U);
        const std::string message = calls[0].substr(8);
        // The line follows the cause, or stands one blank line below the heading without one.
        const std::string freshMessage = FailureCalls(fresh)[0].substr(8);
        EXPECT_EQ(message,
                  freshMessage + (freshMessage == kHeading ? "" : "\r") + "The earlier workbook was kept: " + book);
        Texts statuses = h.frontend.StatusTexts();
        Texts freshStatuses = fresh.frontend.StatusTexts();
        std::erase(statuses, message);
        std::erase(freshStatuses, FailureCalls(fresh)[0].substr(8));
        EXPECT_EQ(statuses, freshStatuses);
        EXPECT_EQ(testing::FilesIn(h.work / "out"),
                  (std::map<std::string, std::string>{
                      {std::filesystem::path(book).filename().string(), "the earlier workbook"}}));
        EXPECT_FALSE(h.run.Excel().IsRunning());
    }
}

TEST(PipelineFailure, OldExcelIsRejectedBeforeAnyWorkbook) {
    PipelineHarness h(8);
    h.List({h.Source("run.xml", SpectrumSource({1}).Xml())});

    ASSERT_EQ(h.StartIntoOutDir(), RunOutcome::Failed);

    const Texts calls = h.frontend.CallsWithoutProgress();
    const auto box = std::find(calls.begin(), calls.end(), "message[Error Message]: Your Excel version is 8");
    ASSERT_NE(box, calls.end());
    EXPECT_EQ(*(box - 1), "status: Check excel version");
    EXPECT_EQ(*(box + 1), "status: Your Excel version is 8");
    EXPECT_EQ(Texts(box + 2, calls.end()), ExpectedFailureCalls(kHeading, h.SourcePath("run.xml")));
    EXPECT_EQ(h.frontend.Calls("message[Error Message]: ").back(), kHeading + h.SourcePath("run.xml"));
    EXPECT_EQ(h.run.State().ExcelVersion, 0);
    EXPECT_TRUE(std::filesystem::is_empty(h.work / "out"));
}

TEST(PipelineFailure, UnwritableOutputFolderNamesTheCause) {
    PipelineHarness h;
    h.List({h.Source("run.xml", SpectrumSource({1}).Xml())});

    ASSERT_EQ(h.run.StartConversion(OutputChoice{h.OutFile("no-such-folder"), 1}), RunOutcome::Failed);

    const Texts calls = FailureCalls(h);
    ASSERT_FALSE(calls.empty());
    const std::string message = calls[0].substr(8);
    ASSERT_GT(message.size(), kHeading.size() + 1);
    EXPECT_EQ(message.substr(0, kHeading.size() + 6), kHeading + "cannot");
    EXPECT_NE(message.find("no-such-folder"), std::string::npos) << message;
    EXPECT_FALSE(std::filesystem::exists(h.OutFile("no-such-folder")));
}

// One sample screen without traces and with DD set to 0. The failure comes before any trace would
// be read, so none is needed.
std::string ZeroVerticalScale() {
    auto screen = SpectrumScreen();
    for (auto& [id, value] : screen) {
        if (id == "DD") {
            value = "0";
        }
    }
    return SourceBuilder().General("NBCTXT", "1").General("TP", "3").Screen(screen).Xml();
}

// A vertical scale of 0 is the configuration block's own failure, with its own explanation.
TEST(PipelineFailure, ZeroVerticalScaleEndsWithTheBlocksExplanation) {
    PipelineHarness h;
    h.List({h.Source("flat.xml", ZeroVerticalScale())});

    ASSERT_EQ(h.StartIntoOutDir(), RunOutcome::Failed);

    EXPECT_EQ(FailureCalls(h), ExpectedFailureCalls(kHeading + "Vertical-axis scale is 0", h.SourcePath("flat.xml")));
    EXPECT_TRUE(std::filesystem::exists(h.OutFile("flat.xlsx")));
}

TEST(PipelineFailure, DebugModeLetsExceptionsThroughButNotStageStatuses) {
    {
        PipelineHarness h;
        h.run.Settings().DebugMode = 1;
        h.List({h.Source("four.xml", FourScreens())});
        EXPECT_THROW(h.StartIntoOutDir(), ScreenOutOfRange);
        EXPECT_TRUE(h.frontend.Calls("message").empty());
        EXPECT_FALSE(h.run.Status().InConversion());
    }
    {
        PipelineHarness h;
        h.run.Settings().DebugMode = 1;
        h.List({h.Source("bad.csv", "no fields\r\n")});
        ASSERT_EQ(h.StartIntoOutDir(), RunOutcome::Failed);
        EXPECT_EQ(FailureCalls(h),
                  ExpectedFailureCalls(kHeading + std::string(kInvalidCsvDetail), h.SourcePath("bad.csv")));
    }
}

TEST(PipelineFailure, TheFailureOfTheSecondFileKeepsTheFirst) {
    PipelineHarness h;
    h.List({h.Source("good.xml", SpectrumSource({1}).Xml()), h.Source("bad.xml", "<Other/>")});

    ASSERT_EQ(h.StartIntoOutDir(), RunOutcome::Failed);

    EXPECT_TRUE(std::filesystem::exists(h.OutFile("good.xlsx")));
    EXPECT_FALSE(std::filesystem::exists(h.OutFile("bad.xlsx")));
    // The index counts from zero and stays on the file that failed.
    EXPECT_EQ(h.run.State().CurrentIndex, 1);
}

// The command line's --keep-going: failed and cancelled files are passed over, the run ends as
// after a worked-through list, and each file's end is told with its index and the workbook it
// left, a partly built one included.
TEST(PipelineFailure, AContinuingBatchPassesOverFailedAndCancelledFiles) {
    std::vector<std::tuple<std::int32_t, RunOutcome, std::string>> ended;
    PipelineHarness h(kEngineMajorVersion, BatchMode::ContinueWithNextFile,
                      [&](std::int32_t index, RunOutcome outcome, const std::string& workbook) {
                          ended.emplace_back(index, outcome, FileNameOf(workbook));
                      });
    h.List({h.Source("bad.xml", "<Other/>"), h.Source("good.xml", SpectrumSource({1}).Xml()),
            h.Source("noperiodxml", SpectrumSource({1}).Xml()), h.Source("flat.xml", ZeroVerticalScale()),
            h.Source("last.csv", SpectrumSource({1}).Csv())});

    EXPECT_EQ(h.StartIntoOutDir(), RunOutcome::Failed);

    EXPECT_EQ(ended, (std::vector<std::tuple<std::int32_t, RunOutcome, std::string>>{
                         {0, RunOutcome::Failed, ""},
                         {1, RunOutcome::Converted, "good.xlsx"},
                         {2, RunOutcome::Cancelled, ""},
                         {3, RunOutcome::Failed, "flat.xlsx"},
                         {4, RunOutcome::Converted, "last.xlsx"},
                     }));
    const BatchTally& tally = h.run.LastBatch();
    EXPECT_EQ(tally.converted, 2);
    EXPECT_EQ(tally.cancelled, 1);
    EXPECT_EQ(tally.failed, 2);
    // Both failure messages, each with its own detail: the second file starts without the first's.
    EXPECT_EQ(h.frontend.Calls("message"),
              (Texts{"[Error Message]: " + kHeading + "Not Orvex Data.\r" + h.SourcePath("bad.xml"),
                     "[Error Message]: " + kHeading + "Vertical-axis scale is 0\r" + h.SourcePath("flat.xml")}));
    EXPECT_TRUE(std::filesystem::exists(h.OutFile("good.xlsx")));
    EXPECT_TRUE(std::filesystem::exists(h.OutFile("flat.xlsx")));
    EXPECT_TRUE(std::filesystem::exists(h.OutFile("last.xlsx")));
    // Worked through: "Finish", the controls back, the list emptied, the bar on the last boundary.
    EXPECT_EQ(h.frontend.StatusTexts().back(), "Finish");
    EXPECT_TRUE(h.frontend.controlsEnabled);
    EXPECT_EQ(h.run.State().FileCount, 0);
    EXPECT_NE(std::find(h.frontend.calls.begin(), h.frontend.calls.end(), "progress: 250"), h.frontend.calls.end());
}

} // namespace
} // namespace vantrel
