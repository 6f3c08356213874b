// A disk that fills up while a workbook is saved, through the engine's file seam, and settings
// that cannot be saved: the failure message or the error box, and nothing on disk damaged or
// lost beyond the workbook the user agreed to replace.
#include "pipeline_harness.h"

#include "common/byte_sink.h"
#include "settings/settings_file.h"
#include "support/run_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using testing::FilesIn;
using testing::PipelineHarness;
using testing::SpectrumSource;
using Texts = std::vector<std::string>;

const std::string kHeading = "Error occurred.\rExit from the application\r\r";

// A package whose end of central directory is there was written to its end.
bool IsCompletePackage(const std::string& bytes) {
    return bytes.starts_with("PK\x03\x04") && bytes.size() > 22 &&
           bytes.compare(bytes.size() - 22, 4, std::string("PK\x05\x06", 4)) == 0;
}

TEST(DiskFaults, AFullDiskFailsTheFileAndLeavesTheLastCompleteWorkbook) {
    struct Case {
        const char* what;
        int savesThatFit;   // complete saves before the disk is full
        bool targetExisted; // an earlier run.xlsx, replaced without a question
        bool workbookLeft;  // a complete run.xlsx afterwards (the first save's)
        int saves;          // attempts, the failure path's own included
    };
    const Case cases[] = {
        // The workbook has no file yet, so the failure path has nothing to save it to.
        {"full at the first save", 0, false, false, 1},
        // The failure path tries once more to save what was built, in vain.
        {"full at the last save", 1, false, true, 3},
        // Over an earlier workbook only the complete one is saved: that save fails, the earlier
        // workbook stays whole, and the failure path saves nothing over it.
        {"full at the only save, replacing a workbook", 0, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PipelineHarness h;
        h.run.Settings().WarnOverwrite = 0;
        h.work.Write("out/other.xlsx", "another workbook");
        if (c.targetExisted) {
            h.work.Write("out/run.xlsx", "the workbook the user agreed to replace");
        }
        int saves = 0;
        h.run.Excel().SetOutputFileFactory([&](const fs::path& temp) -> std::unique_ptr<ByteSink> {
            if (saves++ < c.savesThatFit) {
                return OpenNewFileSink(temp);
            }
            return std::make_unique<FailAfterSink>(OpenNewFileSink(temp), 1000);
        });
        h.List({h.Source("run.xml", SpectrumSource({2}).Xml())});

        ASSERT_EQ(h.StartIntoOutDir(), RunOutcome::Failed);

        const Texts messages = h.frontend.Calls("message[Error Message]: ");
        ASSERT_EQ(messages.size(), 1U);
        EXPECT_EQ(messages[0],
                  kHeading + "cannot save the workbook as \"" + h.OutFile("run.xlsx") +
                      "\": No space left on device\r" + h.SourcePath("run.xml") +
                      (c.targetExisted ? "\rThe earlier workbook was kept: " + h.OutFile("run.xlsx") : ""));
        EXPECT_EQ(saves, c.saves);
        const auto files = FilesIn(h.work / "out");
        EXPECT_EQ(files.at("other.xlsx"), "another workbook");
        EXPECT_EQ(files.size(), c.workbookLeft || c.targetExisted ? 2U : 1U) << "no temporary file is left";
        if (c.targetExisted) {
            EXPECT_EQ(files.at("run.xlsx"), "the workbook the user agreed to replace");
        }
        if (c.workbookLeft) {
            EXPECT_TRUE(IsCompletePackage(files.at("run.xlsx")));
        }
    }
}

// The settings file is written whole or not at all; a save that fails shows the error box and
// keeps what was there.
TEST(DiskFaults, SettingsThatCannotBeSavedShowTheErrorBox) {
    struct Case {
        const char* what;
        fs::path programDir; // "" for the harness's own
        bool folderInTheWay; // a folder named "Data.ini"
    };
    std::vector<Case> cases = {{"a folder in the way of the file", "", true}};
#if defined(__linux__)
    // A folder that even root cannot create files in.
    cases.push_back({"a folder nobody can write", "/proc/self", false});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::RunHarness h;
        const fs::path dir = c.programDir.empty() ? h.programDir.path() : c.programDir;
        if (c.folderInTheWay) {
            h.programDir.Write("Data.ini/keep", "kept");
        }
        const auto before = c.programDir.empty() ? FilesIn(dir) : std::map<std::string, std::string>{};
        AppSettings settings;
        settings.OutputDir = "/data/out";
        const auto showError = [&](std::string_view text) { h.status.ShowError(text); };

        EXPECT_EQ(SaveSettings(settings, dir, showError), SettingsFileStatus::WriteFailed);
        // Reading from there is silent and leaves the settings as they were.
        EXPECT_EQ(LoadSettings(settings, dir, showError), SettingsFileStatus::FileMissing);

        const std::string box = "Can not save the settings to " + (dir / "Data.ini").string() + ".";
        EXPECT_EQ(h.frontend.CallsWithoutProgress(), (Texts{"message[Error Message]: " + box, "status: " + box}));
        EXPECT_EQ(settings.OutputDir, "/data/out");
        if (c.programDir.empty()) {
            EXPECT_EQ(FilesIn(dir), before);
        }
    }
}

} // namespace
} // namespace vantrel
