// "Log.txt" as a run leaves it: one dated line per status text, the failure message on one line,
// the separator after a run that did not fail, nothing at all with logging off.
#include "pipeline_harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace vantrel {
namespace {

using testing::PipelineHarness;
using testing::SpectrumSource;

const std::string kStamp = testing::HarnessLogStamp();

TEST(PipelineLog, EveryStatusIsLoggedAndTheRunEndsWithTheSeparator) {
    PipelineHarness h;
    h.run.Settings().LogEnabled = -1;
    h.List({h.Source("run.xml", SpectrumSource({1}).Xml())});

    ASSERT_EQ(h.StartIntoOutDir(), RunOutcome::Converted) << h.Messages();

    std::string expected;
    for (const std::string& text : h.frontend.StatusTexts()) {
        expected += kStamp + text + "\r\n";
    }
    expected += kStamp + std::string(70, '-') + "\r\n";
    EXPECT_EQ(h.LogText(), expected);
    EXPECT_NE(expected.find(kStamp + "Processing Y axis data for trace A\r\n"), std::string::npos);
}

TEST(PipelineLog, FailureMessageIsOneLineAndNoSeparatorFollows) {
    PipelineHarness h;
    h.run.Settings().LogEnabled = 1;
    h.List({h.Source("bad.xml", "<Other/>")});

    ASSERT_EQ(h.StartIntoOutDir(), RunOutcome::Failed);

    const std::string line = kStamp + "Error occurred.Exit from the applicationNot Orvex Data.\r\n";
    EXPECT_TRUE(h.LogText().ends_with(line + line + kStamp + "Ready\r\n")) << h.LogText();
}

TEST(PipelineLog, NothingIsWrittenWithLoggingOff) {
    PipelineHarness h;
    h.List({h.Source("run.xml", SpectrumSource({1}).Xml())});
    ASSERT_EQ(h.StartIntoOutDir(), RunOutcome::Converted) << h.Messages();
    EXPECT_FALSE(std::filesystem::exists(h.programDir / "Log.txt"));
}

TEST(PipelineLog, UnwritableLogFailsTheConversion) {
    PipelineHarness h;
    h.run.Settings().LogEnabled = 1;
    std::filesystem::create_directory(h.programDir / "Log.txt"); // a folder cannot be appended to
    h.List({h.Source("run.xml", SpectrumSource({1}).Xml())});

    ASSERT_EQ(h.StartIntoOutDir(), RunOutcome::Failed);

    // The first status of the file fails; the failure path's own texts lose their lines quietly.
    EXPECT_EQ(h.frontend.StatusTexts().front(), "Analyzing the source file");
    EXPECT_EQ(h.frontend.Calls("message[Error Message]: ").size(), 1U);
    EXPECT_EQ(h.frontend.statusText, "Ready");
}

} // namespace
} // namespace vantrel
