/*
 * Checks how a source path and the settings lead to the path a workbook is saved under.
 * DefaultOutputPath builds a name from the source; GetOutputPath starts from it, asks through the
 * save-as dialog and the overwrite question where needed, tests that an existing target can be
 * replaced, and returns the path without the version's extension. An empty result tells the caller
 * to stop. GetSourcePath and BrowseForOutputDir supply the source and the output folder. The
 * dialogs are answered from lists prepared in the harness, taken in order, and the recorded calls
 * show which questions were asked.
 */
#include "run/output_path.h"

#include "support/run_harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantrel {
namespace {

using testing::RunHarness;
using testing::TempDir;

constexpr std::string_view kHome = "/home/user";

TEST(DefaultOutputPath, TakesTheFileNameUpToItsFirstPeriod) {
    struct Case {
        const char* source;
        const char* dir;
        std::int16_t version;
        const char* expected;
    };
    // Version 11 gives .xls, and 12 and later give .xlsx. The directory's trailing slash is not
    // doubled, and an empty directory leaves a bare file name. Since the stem ends at the first
    // period, run.old.xml and run.xml lead to the same workbook name.
    const Case cases[] = {
        {"/meas/run1.xml", "/out", 11, "/out/run1.xls"},
        {"/meas/run1.xml", "/out", 14, "/out/run1.xlsx"},
        {"/meas/run1.xml", "/out/", 12, "/out/run1.xlsx"},
        {"/my.data/run.xml", "/out", 16, "/out/run.xlsx"},  // a period in a folder is not taken
        {"/meas/run.old.xml", "/out", 16, "/out/run.xlsx"}, // the first period of the file name
        {"run.xml", "/out", 16, "/out/run.xlsx"},           // a bare file name
        {"/meas/run1.xml", "", 16, "run1.xlsx"},
        {"/meas/run", "/out", 16, ""}, // no period: no default name
        {"/me.as/run", "/out", 16, ""},
        {"/meas/.xml", "/out", 16, ""}, // an empty stem names no workbook either
        {"/meas/..xml", "/out", 16, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(DefaultOutputPath(c.source, c.dir, c.version), c.expected);
    }
}

// The tests depend on the harness's default settings, in which auto-save and the overwrite warning
// are both on; a test that needs either off switches it itself.
class GetOutputPathTest : public ::testing::Test {
protected:
    // The folder really exists on disk, because the overwrite question and the replace check look
    // at real files. It lies under programDir, so a test that writes "out/run1.xlsx" there creates
    // the default target.
    void SetUp() override {
        out = (run.programDir / "out").string();
        std::filesystem::create_directory(out);
        run.state.RunOutputDir = out;
    }

    std::string Get(std::string_view source = "/meas/run1.xml", std::int16_t version = 16) {
        return GetOutputPath(source, version, run.state, run.settings, run.frontend, run.status, kHome);
    }

    RunHarness run;
    std::string out;
};

TEST_F(GetOutputPathTest, AutoSaveUsesTheDefaultPathWithoutADialog) {
    // The result lacks the extension for either version; the save appends it.
    EXPECT_EQ(Get(), out + "/run1");
    EXPECT_EQ(Get("/meas/run1.xml", 11), out + "/run1");
    EXPECT_EQ(Get("/meas/run"), ""); // no period: stops like a cancel, without a box
    EXPECT_TRUE(run.frontend.calls.empty());
}

TEST_F(GetOutputPathTest, WithoutAutoSaveTheSaveAsDialogIsAskedFirst) {
    // With auto-save off the dialog starts in the home folder, although RunOutputDir is still set.
    run.settings.AutoSaveToDir = 0;
    run.frontend.saveAsAnswers = {out + "/chosen.xlsx", "", out + "/typed.XLSX", out + "/kept.xls"};
    EXPECT_EQ(Get(), out + "/chosen");
    EXPECT_EQ(Get(), ""); // cancel
    // The extension is matched without regard to case, so .XLSX is cut off as .xlsx would be.
    EXPECT_EQ(Get(), out + "/typed");
    EXPECT_EQ(Get(), out + "/kept.xls"); // not the version's extension: nothing is cut off
    EXPECT_EQ(run.frontend.calls.front(), "saveas[Save Results As] initial=/home/user/run1.xlsx "
                                          "filter=Excel Files (*.xlsx),*.xlsx -> " +
                                              out + "/chosen.xlsx");

    // Auto-save needs a directory to save to, so an empty one leads to the dialog. The source has
    // no period and therefore no default name, which leaves the dialog's initial name empty. For
    // version 11 it is .xls that is cut from the answer.
    run.state.RunOutputDir.clear(); // auto-save without a directory asks as well
    run.settings.AutoSaveToDir = 1;
    run.frontend.calls.clear();
    run.frontend.saveAsAnswers = {"/x/name.xls"};
    EXPECT_EQ(Get("/meas/name", 11), "/x/name");
    EXPECT_EQ(run.frontend.calls, (std::vector<std::string>{"saveas[Save Results As] initial= "
                                                            "filter=Excel Files (*.xls),*.xls -> /x/name.xls"}));
}

TEST_F(GetOutputPathTest, DecliningTheOverwriteReturnsToSaveAs) {
    const std::string target = out + "/run1.xlsx";
    run.programDir.Write("out/run1.xlsx", "old");
    const std::string ask = "ask[" + target + " already exists]: Do you want to overwrite this file";

    run.frontend.yesNoAnswers = {false};
    // No file has this name, so it is accepted without a second question. The dialog opened on the
    // declined target, not on the home folder.
    run.frontend.saveAsAnswers = {out + "/other.xlsx"};
    EXPECT_EQ(Get(), out + "/other");
    EXPECT_EQ(run.frontend.calls,
              (std::vector<std::string>{ask + " -> no", "saveas[Save Results As] initial=" + target +
                                                            " filter=Excel Files (*.xlsx),*.xlsx -> " + out +
                                                            "/other.xlsx"}));

    // Cancelling the dialog after declining ends the whole request, and the existing file keeps
    // its content.
    run.frontend.yesNoAnswers = {false};
    run.frontend.saveAsAnswers = {""};
    EXPECT_EQ(Get(), "");
    EXPECT_EQ(TempDir::Read(target), "old");

    // Declining again after picking the same name once more keeps asking.
    run.frontend.calls.clear();
    // The answers are used as no, same name again, yes. That makes three recorded calls: question,
    // dialog, question. A name from the dialog is thus checked just like the default one.
    run.frontend.yesNoAnswers = {false, true};
    run.frontend.saveAsAnswers = {target};
    EXPECT_EQ(Get(), out + "/run1");
    EXPECT_EQ(run.frontend.CallsWithoutProgress().size(), 3u);
}

// Agreeing to replace a workbook leaves it where it is: only the complete new one replaces it.
TEST_F(GetOutputPathTest, AnExistingTargetIsKeptOnYesOrWithoutWarning) {
    const std::string target = out + "/run1.xlsx";
    run.programDir.Write("out/run1.xlsx", "old");
    run.frontend.yesNoAnswers = {true};
    EXPECT_EQ(Get(), out + "/run1");
    // The old content must still be there after a yes: if the later save fails, the user has lost
    // nothing.
    EXPECT_EQ(TempDir::Read(target), "old");

    // With the warning off the target is accepted silently, yet still not touched.
    run.settings.WarnOverwrite = 0;
    run.frontend.calls.clear();
    EXPECT_EQ(Get(), out + "/run1");
    EXPECT_EQ(TempDir::Read(target), "old");
    EXPECT_TRUE(run.frontend.calls.empty());
    EXPECT_EQ(testing::FilesIn(out).size(), 1u) << "the folder check leaves nothing behind";

    // A folder of that name is no file to overwrite: it is neither asked about nor removed.
    run.settings.WarnOverwrite = 1;
    // The file has to go before a folder can take its name.
    std::filesystem::remove(target);
    std::filesystem::create_directory(target);
    EXPECT_EQ(Get(), out + "/run1");
    EXPECT_TRUE(std::filesystem::is_directory(target));
    EXPECT_TRUE(run.frontend.calls.empty());
}

TEST_F(GetOutputPathTest, ATargetThatCannotBeReplacedCannotBeSaved) {
    run.programDir.Write("out/run1.xlsx", "old");
    run.settings.WarnOverwrite = 0;
    // Passed as the replace check, which runs on a target that already exists; throwing means it
    // cannot be replaced. The warning is off, so the error box is the only thing shown. It carries
    // a fixed text, not the exception's.
    const auto refuse = [](const std::string&) { throw std::runtime_error("no second name"); };
    EXPECT_EQ(GetOutputPath("/meas/run1.xml", 16, run.state, run.settings, run.frontend, run.status, kHome, refuse),
              "");
    EXPECT_EQ(run.frontend.CallsWithoutProgress(),
              (std::vector<std::string>{"message[Error Message]: Can't be saved.", "status: Can't be saved."}));
    EXPECT_EQ(TempDir::Read(out + "/run1.xlsx"), "old");
#if defined(__linux__)
    // A folder that takes no new file, whoever runs the test.
    EXPECT_THROW(CheckReplaceable("/proc/self/status.xlsx"), std::exception);
#endif
    // Called directly on an ordinary existing file, the real check passes.
    EXPECT_NO_THROW(CheckReplaceable(out + "/run1.xlsx"));
}

// A typed name is asked about as the file that is written: the version's extension is appended to
// any other ending, so that is the file whose existence counts.
TEST_F(GetOutputPathTest, SaveAsTypedNameIsAskedAboutAsTheFileWritten) {
    struct Case {
        const char* typed;
        const char* written; // an existing file, named as the save names it
    };
    // "foo.txt" does not end in .xlsx, so it is saved as foo.txt.xlsx and that file is looked for.
    // "bar.XLSX" loses its ending and gets the lower-case one. ".xlsx" is not cut, because nothing
    // would remain, and becomes .xlsx.xlsx.
    const Case cases[] = {
        {"foo.txt", "foo.txt.xlsx"},   {"run 1.5 dB", "run 1.5 dB.xlsx"},
        {"bar.XLSX", "bar.xlsx"},      {".xlsx", ".xlsx.xlsx"}, // the extension alone is a name, not an empty one
        {"kept.xls", "kept.xls.xlsx"},
    };
    run.settings.AutoSaveToDir = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string written = out + "/" + c.written;
        run.programDir.Write("out/" + std::string(c.written), "the earlier workbook");
        run.frontend.calls.clear();
        // The second, empty answer cancels the dialog that returns after the refusal; otherwise
        // the asking would go on.
        run.frontend.saveAsAnswers = {out + "/" + c.typed, ""};
        run.frontend.yesNoAnswers = {false};

        EXPECT_EQ(Get(), "");
        // The dialog comes back with the full written name as its initial value, not with what was
        // typed.
        EXPECT_EQ(run.frontend.CallsWithoutProgress(),
                  (std::vector<std::string>{
                      "saveas[Save Results As] initial=/home/user/run1.xlsx filter=Excel Files (*.xlsx),*.xlsx -> " +
                          out + "/" + c.typed,
                      "ask[" + written + " already exists]: Do you want to overwrite this file -> no",
                      "saveas[Save Results As] initial=" + written + " filter=Excel Files (*.xlsx),*.xlsx -> "}));
        EXPECT_EQ(TempDir::Read(written), "the earlier workbook");
        // Removed so that the next case finds only its own file.
        std::filesystem::remove(written);
    }
}

TEST(GetSourcePath, TakesTheCurrentEntryOrAsksWithAnEmptyList) {
    RunHarness run;
    run.state.FileList[0] = {"/m/a.xml", "a.xml"};
    run.state.FileList[1] = {"/m/b.csv", "b.csv"};
    run.state.FileCount = 2;
    // The index counts from zero, so 1 picks b.csv, and a listed entry is returned without any
    // dialog.
    run.state.CurrentIndex = 1;
    EXPECT_EQ(GetSourcePath(run.state, run.frontend, kHome), "/m/b.csv");
    EXPECT_TRUE(run.frontend.calls.empty());

    run.state.FileCount = 0;
    run.state.CurrentIndex = 0;
    // With an empty list the user is asked. An ending the list itself would refuse is passed
    // through, an empty answer means cancelled, and the window is shown again either way.
    run.frontend.openAnswers = {"/m/chosen.txt", ""};
    EXPECT_EQ(GetSourcePath(run.state, run.frontend, kHome), "/m/chosen.txt"); // the reader judges it
    EXPECT_EQ(GetSourcePath(run.state, run.frontend, kHome), "");
    const std::string open = "open[Open TQ5600 Family source file] dir=/home/user "
                             "filter=XML Files TQ5620 family (*.xml),*.xml,(*.csv),*.csv,All Files (*.*),*.* -> ";
    EXPECT_EQ(run.frontend.calls,
              (std::vector<std::string>{"hide", open + "/m/chosen.txt", "show", "hide", open, "show"}));
}

TEST(BrowseForOutputDir, AChosenFolderTurnsAutoSaveOn) {
    RunHarness run;
    run.settings.OutputDir = "/old";
    run.settings.AutoSaveToDir = 0;
    // The first, empty answer is a cancel and must leave both settings as they were. The second
    // stores the folder and turns auto-save on, since a chosen folder has no effect while it is
    // off.
    run.frontend.folderAnswers = {"", "/new"};
    EXPECT_FALSE(BrowseForOutputDir(run.settings, run.frontend));
    EXPECT_EQ(run.settings.OutputDir, "/old");
    EXPECT_EQ(run.settings.AutoSaveToDir, 0);
    EXPECT_TRUE(BrowseForOutputDir(run.settings, run.frontend));
    EXPECT_EQ(run.settings.OutputDir, "/new");
    EXPECT_EQ(run.settings.AutoSaveToDir, 1);
    EXPECT_EQ(run.frontend.calls,
              (std::vector<std::string>{"hide", "browse -> ", "show", "hide", "browse -> /new", "show"}));
}

} // namespace
} // namespace vantrel
