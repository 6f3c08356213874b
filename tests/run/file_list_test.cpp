/*
 * Checks how source files enter and leave the run's list: one name, a batch, a folder walk's
 * files, the open dialog, a command line, and the removal of selected lines. The tests that touch
 * the list build a RunHarness, hand its state and scripted front end to the function under test,
 * and then read FileList, FileCount or the front end's recorded calls. Dialog answers are queued
 * before the call that takes them. Filling the list records calls too, so a test that compares the
 * log after such a set-up clears it first. Splitting a command line needs no state and is checked
 * as text in, paths out.
 */
#include "run/file_list.h"

#include "support/run_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel {
namespace {

using testing::RunHarness;

// Reads just the first FileCount entries, so a comparison says nothing about the slots past the
// count; the removal test looks at one of those itself.
std::vector<std::string> ListedPaths(const RunState& state) {
    std::vector<std::string> paths;
    for (int i = 0; i < state.FileCount; ++i) {
        paths.push_back(state.FileList[static_cast<std::size_t>(i)].path);
    }
    return paths;
}

TEST(AddSourceFile, AcceptsOnlyNamesEndingInLowerCaseCsvOrXml) {
    struct Case {
        const char* path;
        AddOutcome outcome;
        const char* name;
    };
    const Case cases[] = {
        {"/meas/run 1.xml", AddOutcome::Added, "run 1.xml"},
        {"/meas/run.csv", AddOutcome::Added, "run.csv"},
        {"run.xml", AddOutcome::Added, "run.xml"},     // no folder: the name is the whole path
        {"/meas/runxml", AddOutcome::Added, "runxml"}, // only the last three characters count
        {"/meas/run.XML", AddOutcome::Ignored, ""},
        {"/meas/run.Csv", AddOutcome::Ignored, ""},
        {"/meas/run.txt", AddOutcome::Ignored, ""},
        {"/meas/", AddOutcome::Ignored, ""},
        {"ml", AddOutcome::Ignored, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A new harness for each case keeps the expected count at 0 or 1 and the log free of calls
        // from earlier cases.
        RunHarness run;
        EXPECT_EQ(AddSourceFile(c.path, run.state, run.frontend, run.status), c.outcome);
        if (c.outcome == AddOutcome::Added) {
            // Stops here on a wrong count, before entry 0 is compared.
            ASSERT_EQ(run.state.FileCount, 1);
            EXPECT_EQ(run.state.FileList[0].path, c.path);
            EXPECT_EQ(run.state.FileList[0].name, c.name);
            EXPECT_EQ(run.frontend.calls, (std::vector<std::string>{"list changed"}));
        } else {
            EXPECT_EQ(run.state.FileCount, 0);
            EXPECT_TRUE(run.frontend.calls.empty()); // ignored without a message
        }
    }
}

TEST(AddSourceFile, TheHundredAndFirstEntryIsRejectedWithTheErrorBox) {
    RunHarness run;
    // The same path goes in each time, so this also shows that duplicates are kept as separate
    // entries: 100 equal paths give a count of 100.
    for (int i = 0; i < kMaxListedFiles; ++i) {
        ASSERT_EQ(AddSourceFile("/m/same.xml", run.state, run.frontend, run.status), AddOutcome::Added);
    }
    // Drops the calls recorded while filling, so that the comparison below sees just the refused
    // file.
    run.frontend.calls.clear();
    EXPECT_EQ(AddSourceFile("/m/extra.xml", run.state, run.frontend, run.status), AddOutcome::ListFull);
    EXPECT_EQ(run.state.FileCount, kMaxListedFiles);
    const std::string box = "Error\r1 file was left out: the list holds at most 100 files.";
    // A refused file leaves no "list changed", and the box and the status line carry the same
    // text, in that order.
    EXPECT_EQ(run.frontend.CallsWithoutProgress(),
              (std::vector<std::string>{"message[Error Message]: " + box, "status: " + box}));
}

// However many files one drop or command line brings past the limit, one box counts them.
TEST(AddSourceFiles, AnAdditionThatOverflowsTheListShowsOneBox) {
    struct Case {
        const char* what;
        int listed;  // entries before the addition
        int sources; // source names added, after one stray name
        int added;
        std::string leftOut; // the box's second line, "" for no box
    };
    const Case cases[] = {
        {"130 on an empty list", 0, 130, 100, "30 files were left out: the list holds at most 100 files."},
        {"the last free place", 99, 1, 1, ""},
        {"two onto 99", 99, 2, 1, "1 file was left out: the list holds at most 100 files."},
        {"onto a full list", 100, 3, 0, "3 files were left out: the list holds at most 100 files."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunHarness run;
        const std::vector<SourceFile> before(static_cast<std::size_t>(c.listed), SourceFile{"/m/before.xml"});
        ListSourceFiles(before, run.state, run.frontend);
        run.frontend.calls.clear();
        // The stray name takes index 0, so the k-th source stands at paths[k]. With 99 entries
        // listed and two sources, one is added and the last entry must be paths[1], "/m/run0.csv".
        std::vector<std::string> paths = {"/m/notes.txt"};
        for (int i = 0; i < c.sources; ++i) {
            paths.push_back("/m/run" + std::to_string(i) + ".csv");
        }

        const AddTally tally = AddSourceFiles(paths, run.state, run.frontend, run.status);

        EXPECT_EQ(tally.added, c.added);
        // The stray name counts neither as added nor as left out: 131 names on an empty list give
        // 100 added and 30 left out.
        EXPECT_EQ(tally.leftOut, c.sources - c.added);
        EXPECT_EQ(run.state.FileCount, c.listed + c.added);
        // The first ones in drop order are taken.
        EXPECT_EQ(run.state.FileList[static_cast<std::size_t>(run.state.FileCount - 1)].path,
                  c.added > 0 ? paths[static_cast<std::size_t>(c.added)] : "/m/before.xml");
        std::vector<std::string> expected;
        // One change is reported however many files were added, and before the box. On a full list
        // nothing is added, so the box and its status stand alone.
        if (c.added > 0) {
            expected.emplace_back("list changed");
        }
        if (!c.leftOut.empty()) {
            expected.push_back("message[Error Message]: Error\r" + c.leftOut);
            expected.push_back("status: Error\r" + c.leftOut);
        }
        EXPECT_EQ(run.frontend.CallsWithoutProgress(), expected);
    }
}

// A folder walk's files go in with the subfolders their workbooks mirror, in one change of the list.
TEST(ListSourceFiles, ListsEachFileWithItsSubfolderInOneChange) {
    RunHarness run;
    // The refused name in the middle carries a subfolder of its own, so "b.csv" moves up to entry
    // 1 and must keep "m" instead of picking up "x".
    const SourceFile files[] = {{"/d/a.xml", ""}, {"/d/notes.txt", "x"}, {"/d/m/b.csv", "m"}};
    const AddTally tally = ListSourceFiles(files, run.state, run.frontend);
    EXPECT_EQ(tally.added, 2);
    ASSERT_EQ(run.state.FileCount, 2);
    EXPECT_EQ(run.state.FileList[0].outputSubfolder, "");
    EXPECT_EQ(run.state.FileList[1].path, "/d/m/b.csv");
    EXPECT_EQ(run.state.FileList[1].name, "b.csv");
    EXPECT_EQ(run.state.FileList[1].outputSubfolder, "m");
    EXPECT_EQ(run.frontend.calls, std::vector<std::string>{"list changed"});
}

TEST(AddFileByDialog, HidesTheWindowAroundTheOpenDialog) {
    RunHarness run;
    // The answers are used in order; the empty one stands for a cancelled dialog.
    run.frontend.openAnswers = {"/m/a.xml", ""};
    EXPECT_EQ(AddFileByDialog(run.state, run.frontend, run.status, "/home/u"), AddOutcome::Added);
    EXPECT_EQ(AddFileByDialog(run.state, run.frontend, run.status, "/home/u"), AddOutcome::Ignored);
    EXPECT_EQ(ListedPaths(run.state), (std::vector<std::string>{"/m/a.xml"}));
    const std::string open = "open[Open TQ5600 Family source file] dir=/home/u "
                             "filter=(*.xml),*.xml,(*.csv),*.csv,All Files (*.*),*.* -> ";
    // The window is back before the list changes, and it also comes back after the cancel, where
    // no change follows.
    EXPECT_EQ(run.frontend.calls,
              (std::vector<std::string>{"hide", open + "/m/a.xml", "show", "list changed", "hide", open, "show"}));
}

TEST(RemoveSelectedFiles, RemovesTheSelectedLinesAndKeepsTheOrder) {
    RunHarness run;
    for (const char* path : {"/m/1.xml", "/m/2.xml", "/m/3.xml", "/m/4.xml", "/m/5.xml"}) {
        AddSourceFile(path, run.state, run.frontend, run.status);
    }
    run.frontend.calls.clear();

    // An empty selection must return without reporting a change.
    const std::vector<int> nothing;
    RemoveSelectedFiles(nothing, run.state, run.frontend);
    EXPECT_EQ(run.state.FileCount, 5);
    EXPECT_TRUE(run.frontend.calls.empty());

    // Selections are zero-based: 1 and 3 are "/m/2.xml" and "/m/4.xml", while 7 and -1 lie outside
    // the five entries.
    const std::vector<int> secondAndFourth = {3, 1, 3, 7, -1}; // duplicates and lines off the list are ignored
    RemoveSelectedFiles(secondAndFourth, run.state, run.frontend);
    EXPECT_EQ(ListedPaths(run.state), (std::vector<std::string>{"/m/1.xml", "/m/3.xml", "/m/5.xml"}));
    // The name has to move together with the path when later entries close the gap.
    EXPECT_EQ(run.state.FileList[1].name, "3.xml");
    EXPECT_EQ(run.state.FileList[3].path, ""); // no stale entry past the end
    EXPECT_EQ(run.frontend.calls, (std::vector<std::string>{"list changed"}));
}

// A blank alone does not end a path that began with a drive letter, because folder and file names
// may contain blanks. It ends at the next drive letter, or at a blank once the text so far is a
// name the list accepts: "C:\my data\a.xml" stays whole, but "C:\m\a.xml b.xml" gives two paths.
// Quotes keep a name without a drive letter together across its blank.
TEST(SplitCommandLinePaths, FindsPathsByTheirDriveLetters) {
    struct Case {
        const char* text;
        std::vector<std::string> paths;
    };
    const Case cases[] = {
        {R"(C:\data\a.xml)", {R"(C:\data\a.xml)"}},
        {R"("C:\data\a.xml" "D:\x\b.csv")", {R"(C:\data\a.xml)", R"(D:\x\b.csv)"}},
        {R"(C:\my data\a.xml D:\b.xml)", {R"(C:\my data\a.xml)", R"(D:\b.xml)"}},
        {R"("C:\my data\a.xml")", {R"(C:\my data\a.xml)"}},
        {R"(C:\dir\a b.xml)", {R"(C:\dir\a b.xml)"}}, // five characters after the blank: still this path
        {R"(C:\dir\x y.c)", {R"(C:\dir\x)"}},         // fewer: the tail is taken for the next drive
        // Names without a drive letter, one per word: before the first drive letter, and after a
        // path that has reached a name the list takes.
        {R"(data\a.xml b.xml)", {R"(data\a.xml)", "b.xml"}},
        {R"(\\server\share\a.xml)", {R"(\\server\share\a.xml)"}},
        {R"("my run.xml"  rel.csv "C:\d\a.xml")", {"my run.xml", "rel.csv", R"(C:\d\a.xml)"}},
        {R"(C:\m\a.xml b.xml D:\c.csv)", {R"(C:\m\a.xml)", "b.xml", R"(D:\c.csv)"}},
        {R"("C:\my data\a.xml" "b c.xml")", {R"(C:\my data\a.xml)", "b c.xml"}},
        {"", {}},
        {"  ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SplitCommandLinePaths(c.text), c.paths);
    }
}

TEST(ParseCommandLine, ReplacesTheListWithTheAcceptedPaths) {
    RunHarness run;
    AddSourceFile("/m/old.xml", run.state, run.frontend, run.status);
    // The earlier entry disappears because the list is replaced, not extended, and the .txt path
    // is split off correctly but then refused by the list.
    ParseCommandLine(R"("C:\m\a.xml" D:\b.txt E:\c.csv)", run.state, run.frontend, run.status);
    EXPECT_EQ(ListedPaths(run.state), (std::vector<std::string>{R"(C:\m\a.xml)", R"(E:\c.csv)"}));

    // These arguments arrive already separated, so neither the blank in the first nor the missing
    // drive letter in the last matters. The two entries from the call above are replaced in turn.
    const std::vector<std::string> arguments = {"/m/x y.xml", "/m/b.txt", "c.csv"};
    ParseCommandLineArguments(arguments, run.state, run.frontend, run.status);
    EXPECT_EQ(ListedPaths(run.state), (std::vector<std::string>{"/m/x y.xml", "c.csv"}));
}

} // namespace
} // namespace vantrel
