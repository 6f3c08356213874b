// A watched folder look by look, in-process: when a measurement file counts as complete, that it
// is given once per change, in the order a folder input lists files, and what is never given.
#include "app/cli_watch.h"
#include "run/path_text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace vantrel::cli {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

void Append(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::app) << bytes;
}

// One look; what is ready, by relative path with "/", a "*" after a file that changed since the
// watch dealt with it. Every ready file is dealt with when dealWith says so.
std::vector<std::string> Look(FolderWatch& watch, bool dealWith = true) {
    std::vector<FolderWatch::Ready> ready;
    std::error_code error;
    EXPECT_TRUE(watch.Look(ready, error)) << error.message();
    std::vector<std::string> names;
    for (const FolderWatch::Ready& file : ready) {
        std::string name = file.file.relative;
        std::replace(name.begin(), name.end(), kPathSeparator, '/');
        names.push_back(name + (file.changedSinceDealtWith ? "*" : ""));
        if (dealWith) {
            watch.DealtWith(file.file);
        }
    }
    return names;
}

TEST(FolderWatch, AFileIsGivenOnceCompleteAndAgainOnlyOnceItChanged) {
    TempDir dir;
    const fs::path share = dir / "share";
    fs::create_directories(share / "a");
    FolderWatch watch(Utf8FromPath(share), FolderDepth::WithSubfolders);
    const auto later = [](const fs::path& file) {
        fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> ready;
        bool dealWith = true;
    };
    const Step steps[] = {
        {"a file begins", [&] { Append(share / "b.xml", "<Analyser"); }, {}},
        {"it grows", [&] { Append(share / "b.xml", "Data/>"); }, {}},
        {"unchanged since the last look", [] {}, {"b.xml"}},
        {"dealt with", [] {}, {}},
        {"written again, same size, later", [&] { later(share / "b.xml"); }, {}},
        {"complete again", [] {}, {"b.xml*"}},
        // Ready together: in the order of a folder's walk, a subfolder's files where its name sorts.
        {"three new ones, and others that are never measurement files",
         [&] {
             for (const char* name : {"a.xml", "a/z.csv", "c.xml", "notes.txt", "c.xlsx", "XML", "a/c.XML"}) {
                 Append(share / name, "x");
             }
         },
         {}},
        {"complete, not dealt with", [] {}, {"a/z.csv", "a.xml", "c.xml"}, false},
        {"still not dealt with", [] {}, {"a/z.csv", "a.xml", "c.xml"}},
        {"b.xml goes away", [&] { fs::remove(share / "b.xml"); }, {}},
        {"and comes back: a new file", [&] { Append(share / "b.xml", "<AnalyserData/>"); }, {}},
        {"complete", [] {}, {"b.xml"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(Look(watch, step.dealWith), step.ready);
    }
    EXPECT_EQ(watch.Count(), 4U);
}

TEST(FolderWatch, SubfoldersOnlyWithThemAndNeverThroughALink) {
    TempDir dir;
    const fs::path share = dir / "share";
    dir.Write("share/top.xml", "x");
    dir.Write("share/day/below.xml", "x");
#if !defined(_WIN32)
    fs::create_directory_symlink(share, share / "day" / "loop");
    fs::create_symlink(share / "top.xml", share / "linked.xml");
#endif
    for (const FolderDepth depth : {FolderDepth::FilesOnly, FolderDepth::WithSubfolders}) {
        const bool below = depth == FolderDepth::WithSubfolders;
        SCOPED_TRACE(below ? "with subfolders" : "files only");
        FolderWatch watch(Utf8FromPath(share), depth);
        EXPECT_EQ(Look(watch), std::vector<std::string>{});
        std::vector<std::string> expected;
        if (below) {
            expected.push_back("day/below.xml");
        }
#if !defined(_WIN32)
        expected.push_back("linked.xml"); // a link to a file is the file it names
#endif
        expected.push_back("top.xml");
        EXPECT_EQ(Look(watch), expected);
    }
    FolderWatch missing(Utf8FromPath(dir / "gone"), FolderDepth::FilesOnly);
    std::vector<FolderWatch::Ready> ready;
    std::error_code error;
    EXPECT_FALSE(missing.Look(ready, error));
    EXPECT_TRUE(error);
}

} // namespace
} // namespace vantrel::cli
