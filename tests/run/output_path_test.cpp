#include "run/output_path.h"

#include "run/path_text.h"
#include "run/written_workbooks.h"

#include "support/run_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantrel {
namespace {

using testing::RunHarness;
using testing::TempDir;

constexpr std::string_view kHome = "/home/user";
// The separator the code puts between a folder and a name: "\\" on Windows.
const std::string kSep(1, kPathSeparator);

// text with each "|" (where the code joins a folder and a name) as the platform's separator.
std::string Joined(std::string text) {
    std::replace(text.begin(), text.end(), '|', kPathSeparator);
    return text;
}

TEST(DefaultOutputPath, TakesTheFileNameUpToItsFirstPeriod) {
    struct Case {
        const char* source;
        const char* dir;
        std::int16_t version;
        const char* expected;
    };
    const Case cases[] = {
        {"/meas/run1.xml", "/out", 11, "/out|run1.xls"},
        {"/meas/run1.xml", "/out", 14, "/out|run1.xlsx"},
        {"/meas/run1.xml", "/out/", 12, "/out/run1.xlsx"},
        {"/my.data/run.xml", "/out", 16, "/out|run.xlsx"},  // a period in a folder is not taken
        {"/meas/run.old.xml", "/out", 16, "/out|run.xlsx"}, // the first period of the file name
        {"run.xml", "/out", 16, "/out|run.xlsx"},           // a bare file name
        {"/meas/run1.xml", "", 16, "run1.xlsx"},
        {"/meas/run", "/out", 16, ""}, // no period: no default name
        {"/me.as/run", "/out", 16, ""},
        {"/meas/.xml", "/out", 16, ""}, // an empty stem names no workbook either
        {"/meas/..xml", "/out", 16, ""},
#if defined(_WIN32)
        // A drive-relative source: its name without the drive, which NTFS would take for a stream.
        {"C:lower.xml", "\\\\server\\share\\out", 16, "\\\\server\\share\\out|lower.xlsx"},
        {"c:lower.xml", "D:", 16, "D:lower.xlsx"}, // a drive alone is its current folder
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(DefaultOutputPath(c.source, c.dir, c.version), Joined(c.expected));
    }
}

// Where a workbook goes when nobody picks a name: the directory that takes workbooks, else beside
// its source.
TEST(ExpectedWorkbook, GoesIntoTheAutoSaveDirectoryElseBesideTheSource) {
    EXPECT_EQ(ExpectedWorkbook("/meas/run.old.xml", "/out/day2", 16), Joined("/out/day2|run.xlsx"));
    EXPECT_EQ(ExpectedWorkbook("/meas/run.old.xml", "", 16), "/meas/run.xlsx");
    EXPECT_EQ(ExpectedWorkbook("run.csv", "", 11), "run.xls");
    EXPECT_EQ(ExpectedWorkbook("/meas/run", "/out", 16), "");
}

TEST(OutputDirProblem, SaysWhyADirectoryCannotTakeTheWorkbooks) {
    TempDir dir;
    dir.Write("notes.txt", "notes");
    std::filesystem::create_directories(dir / "reports");
    struct Case {
        std::string dir;
        std::string problem; // the whole sentence, or its start when it ends with the system's reason
    };
    std::vector<Case> cases = {
        {Utf8FromPath(dir / "reports"), ""},
        {Utf8FromPath(dir / "gone"), "It does not exist."},
        {Utf8FromPath(dir / "gone" / "deeper"), "It does not exist."},
        {Utf8FromPath(dir / "notes.txt"), "It is not a directory."},
    };
#if defined(__linux__)
    // A directory that even root cannot create files in.
    cases.push_back({"/proc/self", "It can't be written: "});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        const std::string problem = OutputDirProblem(c.dir);
        if (c.problem.ends_with(": ")) {
            EXPECT_TRUE(problem.starts_with(c.problem) && problem.size() > c.problem.size()) << problem;
        } else {
            EXPECT_EQ(problem, c.problem);
        }
    }
    // Asking leaves nothing behind.
    EXPECT_TRUE(std::filesystem::is_empty(dir / "reports"));
}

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
        return GetOutputPath(source, version, run.state, run.settings, run.frontend, run.status, kHome).path;
    }

    RunHarness run;
    std::string out;
};

TEST_F(GetOutputPathTest, AutoSaveUsesTheDefaultPathWithoutADialog) {
    EXPECT_EQ(Get(), out + kSep + "run1");
    EXPECT_EQ(Get("/meas/run1.xml", 11), out + kSep + "run1");
    EXPECT_EQ(Get("/meas/run"), ""); // no period: stops like a cancel, without a box
    EXPECT_EQ(run.frontend.calls,
              (std::vector<std::string>{"note: No output name for run: rename it with a period before the extension"}));
}

// A workbook that another source of the run wrote is never replaced, whatever the settings or an
// answer would say, and nothing is asked about it, however its path is spelled; the source that
// wrote it replaces it as any file does.
TEST_F(GetOutputPathTest, AWorkbookWrittenFromAnotherSourceInThisRunIsKept) {
    const std::string target = out + kSep + "run1.xlsx";
    run.programDir.Write("out/run1.xlsx", "written from run1.a.xml");
    WrittenWorkbooks written;
    written.Record(target, "/meas/run1.a.xml");
    run.settings.WarnOverwrite = 0;
    const auto get = [&](std::string_view source) {
        run.frontend.calls.clear();
        return GetOutputPath(source, 16, run.state, run.settings, run.frontend, run.status, kHome, {}, &written).path;
    };
    const std::string skipped = "note: Skipped run1.b.xml: run1.xlsx was written from run1.a.xml in this run";
    struct Case {
        const char* what;
        std::string outputDir;
        std::int32_t autoSave;
        std::deque<std::string> saveAs;
    };
    std::vector<Case> cases = {
        {"the directory as given", out, 1, {}},
        {"spelled with a dot and a doubled separator", out + kSep + "." + kSep + kSep, 1, {}},
        {"chosen in the Save As dialog", out, 0, {target}},
    };
    // Spellings that only the file itself tells apart (where the system lets a test make links).
    std::error_code noLink;
    std::filesystem::create_directory_symlink(out, run.programDir / "link", noLink);
    if (!noLink)
        cases.push_back({"through a link to the directory", Utf8FromPath(run.programDir / "link"), 1, {}});
    std::filesystem::create_directory(run.programDir / "aliases");
    std::filesystem::create_symlink(target, run.programDir / "aliases" / "run1.xlsx", noLink);
    if (!noLink)
        cases.push_back({"a link to the workbook", Utf8FromPath(run.programDir / "aliases"), 1, {}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run.state.RunOutputDir = c.outputDir;
        run.settings.AutoSaveToDir = c.autoSave;
        run.frontend.saveAsAnswers = c.saveAs;
        EXPECT_EQ(get("/meas/run1.b.xml"), "");
        // The dialog's answer is the only call before it: no question about the existing file.
        EXPECT_EQ(run.frontend.CallsWithoutProgress().size(), c.saveAs.size() + 1);
        EXPECT_EQ(run.frontend.calls.back(), skipped);
        EXPECT_EQ(TempDir::Read(target), "written from run1.a.xml");
    }
    run.state.RunOutputDir = out;
    run.settings.AutoSaveToDir = 1;
    EXPECT_EQ(get("/meas/run1.a.xml"), out + kSep + "run1");
    EXPECT_TRUE(run.frontend.calls.empty());
    // As the file system compares names: on Windows a name in other capitals is the same file.
    run.state.RunOutputDir = out + kSep + "Other";
    written.Record(out + kSep + "OTHER" + kSep + "RUN1.xlsx", "/meas/RUN1.a.xml");
#if defined(_WIN32)
    EXPECT_EQ(get("/meas/run1.b.xml"), "");
#else
    EXPECT_EQ(get("/meas/run1.b.xml"), out + kSep + "Other" + kSep + "run1");
#endif
}

// A workbook is known by its file only while the path it was recorded at still leads to that
// file: once it is gone, the system may give its number to any new file, here the one it was
// renamed to.
TEST(WrittenWorkbooksTest, AFileCountsAsWrittenOnlyWhileItsRecordedPathLeadsToIt) {
    TempDir dir;
    dir.Write("a.xlsx", "written from a.xml");
    const std::string a = Utf8FromPath(dir / "a.xlsx");
    const std::string c = Utf8FromPath(dir / "c.xlsx");
    WrittenWorkbooks written;
    written.Record(a, "/meas/a.xml");
    std::error_code noLink;
    std::filesystem::create_hard_link(dir / "a.xlsx", dir / "c.xlsx", noLink);
    if (!noLink) {
        ASSERT_TRUE(written.WrittenFromOther(c, "/meas/c.xml"));
        EXPECT_EQ(written.WrittenFromOther(c, "/meas/c.xml")->source, "/meas/a.xml");
        std::filesystem::remove(dir / "c.xlsx");
    }
    std::filesystem::rename(dir / "a.xlsx", dir / "c.xlsx");
    EXPECT_FALSE(written.WrittenFromOther(c, "/meas/c.xml"));
    EXPECT_TRUE(written.WrittenFromOther(a, "/meas/c.xml")); // the path it was written at
}

TEST_F(GetOutputPathTest, WithoutAutoSaveTheSaveAsDialogIsAskedFirst) {
    run.settings.AutoSaveToDir = 0;
    run.frontend.saveAsAnswers = {out + kSep + "chosen.xlsx", "", out + kSep + "typed.XLSX", out + kSep + "kept.xls"};
    EXPECT_EQ(Get(), out + kSep + "chosen");
    EXPECT_EQ(Get(), ""); // cancel
    EXPECT_EQ(Get(), out + kSep + "typed");
    EXPECT_EQ(Get(), out + kSep + "kept.xls"); // not the version's extension: nothing is cut off
    EXPECT_EQ(run.frontend.calls.front(), "saveas[Save Results As] initial=/home/user" + kSep +
                                              "run1.xlsx filter=Excel Files (*.xlsx),*.xlsx -> " + out + kSep +
                                              "chosen.xlsx");

    run.state.RunOutputDir.clear(); // auto-save without a directory asks as well
    run.settings.AutoSaveToDir = 1;
    run.frontend.calls.clear();
    run.frontend.saveAsAnswers = {"/x/name.xls"};
    EXPECT_EQ(Get("/meas/name", 11), "/x/name");
    EXPECT_EQ(run.frontend.calls, (std::vector<std::string>{"saveas[Save Results As] initial= "
                                                            "filter=Excel Files (*.xls),*.xls -> /x/name.xls"}));
}

TEST_F(GetOutputPathTest, DecliningTheOverwriteReturnsToSaveAs) {
    const std::string target = out + kSep + "run1.xlsx";
    run.programDir.Write("out/run1.xlsx", "old");
    const std::string ask = "ask[" + target + " already exists]: Do you want to overwrite this file";

    run.frontend.yesNoAnswers = {false};
    run.frontend.saveAsAnswers = {out + kSep + "other.xlsx"};
    EXPECT_EQ(Get(), out + kSep + "other");
    EXPECT_EQ(run.frontend.calls,
              (std::vector<std::string>{ask + " -> no", "saveas[Save Results As] initial=" + target +
                                                            " filter=Excel Files (*.xlsx),*.xlsx -> " + out + kSep +
                                                            "other.xlsx"}));

    run.frontend.yesNoAnswers = {false};
    run.frontend.saveAsAnswers = {""};
    EXPECT_EQ(Get(), "");
    EXPECT_EQ(TempDir::Read(target), "old");

    // Declining again after picking the same name once more keeps asking.
    run.frontend.calls.clear();
    run.frontend.yesNoAnswers = {false, true};
    run.frontend.saveAsAnswers = {target};
    EXPECT_EQ(Get(), out + kSep + "run1");
    EXPECT_EQ(run.frontend.CallsWithoutProgress().size(), 3u);
}

// Agreeing to replace a workbook leaves it where it is: only the complete new one replaces it.
TEST_F(GetOutputPathTest, AnExistingTargetIsKeptOnYesOrWithoutWarning) {
    const std::string target = out + kSep + "run1.xlsx";
    run.programDir.Write("out/run1.xlsx", "old");
    run.frontend.yesNoAnswers = {true};
    EXPECT_EQ(Get(), out + kSep + "run1");
    EXPECT_EQ(TempDir::Read(target), "old");

    run.settings.WarnOverwrite = 0;
    run.frontend.calls.clear();
    EXPECT_EQ(Get(), out + kSep + "run1");
    EXPECT_EQ(TempDir::Read(target), "old");
    EXPECT_TRUE(run.frontend.calls.empty());
    EXPECT_EQ(testing::FilesIn(out).size(), 1u) << "the folder check leaves nothing behind";

    // A folder of that name is no file to overwrite: it is neither asked about nor removed.
    run.settings.WarnOverwrite = 1;
    std::filesystem::remove(target);
    std::filesystem::create_directory(target);
    EXPECT_EQ(Get(), out + kSep + "run1");
    EXPECT_TRUE(std::filesystem::is_directory(target));
    EXPECT_TRUE(run.frontend.calls.empty());
}

// "Can't be saved." says why on a line of its own, and tells the caller it was no cancel.
TEST_F(GetOutputPathTest, ATargetThatCannotBeReplacedCannotBeSaved) {
    run.programDir.Write("out/run1.xlsx", "old");
    run.settings.WarnOverwrite = 0;
    const auto refuse = [](const std::string&) { throw std::runtime_error("no second name"); };
    const OutputPathChoice refused =
        GetOutputPath("/meas/run1.xml", 16, run.state, run.settings, run.frontend, run.status, kHome, refuse);
    EXPECT_EQ(refused.path, "");
    EXPECT_TRUE(refused.cannotBeSaved);
    EXPECT_EQ(run.frontend.CallsWithoutProgress(),
              (std::vector<std::string>{"message[Error Message]: Can't be saved.\rno second name",
                                        "status: Can't be saved.\rno second name"}));
    EXPECT_EQ(TempDir::Read(out + kSep + "run1.xlsx"), "old");
    EXPECT_FALSE(Get("/meas/gone.xml").empty()) << "a new target is no failure";
#if defined(__linux__)
    // A folder that takes no new file, whoever runs the test.
    try {
        CheckReplaceable("/proc/self/status.xlsx");
        ADD_FAILURE() << "/proc/self takes a new file";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "cannot replace the workbook \"/proc/self/status.xlsx\": No such file or "
                                         "directory");
    }
    // A name the file system cannot hold.
    run.frontend.calls.clear();
    EXPECT_TRUE(GetOutputPath("/meas/" + std::string(252, 'n') + ".xml", 16, run.state, run.settings, run.frontend,
                              run.status, kHome)
                    .cannotBeSaved);
    EXPECT_EQ(run.frontend.CallsWithoutProgress().at(0),
              "message[Error Message]: Can't be saved.\rcannot examine the workbook \"" + out + "/" +
                  std::string(252, 'n') + ".xlsx\": File name too long");
#endif
    EXPECT_NO_THROW(CheckReplaceable(out + kSep + "run1.xlsx"));
}

// A typed name is asked about as the file that is written: the version's extension is appended to
// any other ending, so that is the file whose existence counts.
TEST_F(GetOutputPathTest, SaveAsTypedNameIsAskedAboutAsTheFileWritten) {
    struct Case {
        const char* typed;
        const char* written; // an existing file, named as the save names it
    };
    const Case cases[] = {
        {"foo.txt", "foo.txt.xlsx"},   {"run 1.5 dB", "run 1.5 dB.xlsx"},
        {"bar.XLSX", "bar.xlsx"},      {".xlsx", ".xlsx.xlsx"}, // the extension alone is a name, not an empty one
        {"kept.xls", "kept.xls.xlsx"},
    };
    run.settings.AutoSaveToDir = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string written = out + kSep + c.written;
        run.programDir.Write("out/" + std::string(c.written), "the earlier workbook");
        run.frontend.calls.clear();
        run.frontend.saveAsAnswers = {out + kSep + c.typed, ""};
        run.frontend.yesNoAnswers = {false};

        EXPECT_EQ(Get(), "");
        EXPECT_EQ(run.frontend.CallsWithoutProgress(),
                  (std::vector<std::string>{
                      "saveas[Save Results As] initial=/home/user" + kSep +
                          "run1.xlsx filter=Excel Files (*.xlsx),*.xlsx -> " + out + kSep + c.typed,
                      "ask[" + written + " already exists]: Do you want to overwrite this file -> no",
                      "saveas[Save Results As] initial=" + written + " filter=Excel Files (*.xlsx),*.xlsx -> "}));
        EXPECT_EQ(TempDir::Read(written), "the earlier workbook");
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
