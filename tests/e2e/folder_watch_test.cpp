// A watched folder look by look, in-process: when a measurement file counts as complete, that it
// is given once per change, in the order a folder input lists files, and what is never given; and
// the watch's line for each file it deals with.
#include "app/cli_convert.h"
#include "app/cli_folders.h"
#include "app/cli_watch.h"
#include "run/path_text.h"
#include "run/pipeline_sources.h"
#include "support/fixed_clock.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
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

// A folder walk lists in name order, as a file manager shows a folder and as a folder dropped on
// the window is listed: numbers by their value, letters regardless of case, subfolders among the
// files; the watch's order of what one look found is the same.
TEST(FindSources, ListsInNameOrder) {
    TempDir dir;
    for (const char* name : {"run10.xml", "Run2.csv", "run1.xml", "day10/a.xml", "day9/a.xml"}) {
        dir.Write(std::string("share/") + name, "x");
    }
    const std::vector<std::string> expected = {"day9/a.xml", "day10/a.xml", "run1.xml", "Run2.csv", "run10.xml"};
    for (const WalkOrder order : {WalkOrder::ByName, WalkOrder::AsFound}) {
        std::vector<FoundSource> found;
        std::error_code error;
        ASSERT_TRUE(FindSources(Utf8FromPath(dir / "share"), FolderDepth::WithSubfolders, order, found, error));
        if (order == WalkOrder::AsFound) {
            std::sort(found.begin(), found.end(), InNameOrder);
        }
        std::vector<std::string> names;
        for (FoundSource& file : found) {
            std::replace(file.relative.begin(), file.relative.end(), kPathSeparator, '/');
            names.push_back(file.relative);
        }
        EXPECT_EQ(names, expected) << (order == WalkOrder::ByName ? "walked by name" : "sorted as the watch does");
    }
}

// The lines of a text, each without its "\n".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// The files one look finds complete, converted in-process with the run's clock fixed: each gives
// one line stamped with that clock's time, saying what became of it. A workbook that cannot be
// saved is a failure, as the batch counts it.
TEST(WatchFolder, EachFileGivesOneLineStampedWithTheRunsClock) {
    TempDir dir;
    std::filesystem::create_directories(dir / "program");
    std::filesystem::create_directories(dir / "out");
    const std::string share = Utf8FromPath(dir / "share") + kPathSeparator;
    const std::string out = Utf8FromPath(dir / "out") + kPathSeparator;
    struct Case {
        std::string name;
        std::string bytes;
        std::string result; // after "2024-03-14 09:26:53 ", the path being share + name
    };
    std::vector<Case> cases = {
        {"a_good.xml", testing::SpectrumSource({1}).Xml(), "converted SOURCE -> " + out + "a_good.xlsx"},
        {"b_bad.xml", "<Other/>", "failed SOURCE: Not Orvex Data."},
        {"c_no_period_xml", testing::SpectrumSource({1}).Xml(), "skipped SOURCE: no output file for its workbook"},
    };
#if !defined(_WIN32)
    // A source name of 255 bytes, whose workbook's name would be one byte too long for the system.
    const std::string stem = "d" + std::string(250, 'n');
    cases.push_back(
        {stem + ".xml", testing::SpectrumSource({1}).Xml(),
         "failed SOURCE: Can't be saved. cannot examine the workbook \"" + out + stem + ".xlsx\": File name too long"});
#endif
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        dir.Write("share/" + c.name, c.bytes);
        std::string result = c.result;
        result.replace(result.find("SOURCE"), 6, share + c.name);
        expected.push_back("2024-03-14 09:26:53 " + result);
    }
    std::istringstream in;
    std::ostringstream lines;
    std::ostringstream err;
    CliStreams streams{in, lines, err};
    const testing::FixedClock clock(2024, 3, 14, 9, 26, 53);
    ConvertEnvironment environment{dir / "program"};
    environment.clock = &clock;
    // One job: the stop is asked on this thread only, which writes the lines.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    environment.stopSignal = [&] {
        return Lines(lines.str()).size() >= cases.size() || std::chrono::steady_clock::now() > limit ? SIGINT : 0;
    };
    const std::vector<std::string> arguments = {"--watch", share, "-j", "1", "-o", out, "--interval", "0.1"};

    EXPECT_EQ(RunConvertCommand(arguments, streams, environment), 130);

    EXPECT_EQ(Lines(lines.str()), expected);
    EXPECT_TRUE(err.str().starts_with("vantrel-convert: watching " + share + " every 0.1 s; Ctrl-C stops\n"))
        << err.str();
    EXPECT_TRUE(err.str().ends_with("vantrel-convert: stopped by SIGINT\n")) << err.str();
}

} // namespace
} // namespace vantrel::cli
