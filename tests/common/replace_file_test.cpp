// Replacing a file as a save does: the new bytes take the place of the old ones in one rename,
// and nothing the user set on the file, or around it, is changed behind their back.
#include "common/byte_sink.h"

#include "common/platform_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

void Replace(const fs::path& target, const std::string& bytes, const ReplaceGuard& guard = {}) {
    ReplaceFile(
        target, ".tmp", {}, [&](ByteSink& sink) { sink.Write(bytes.data(), bytes.size()); }, guard);
}

// Every name below dir that a replacement left behind.
std::vector<std::string> Leftovers(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.path().filename().string().starts_with("~$"))
            names.push_back(fs::relative(entry.path(), dir).generic_string());
    return names;
}

#ifndef _WIN32
unsigned ModeOf(const fs::path& file) {
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    return info.st_mode & 07777;
}

// The permission bits of the file replaced, exactly (the creation mask takes none away), and the
// links that lead to it: the new bytes arrive where the links lead, and the links stay.
TEST(ReplaceFile, KeepsThePermissionBitsAndTheLinksOfTheFileItReplaces) {
    struct Case {
        const char* what;
        std::function<void(const TempDir&)> prepare; // makes out/book.xlsx
        const char* written;                         // where the new bytes land
        unsigned mode;
        const char* link = nullptr; // what out/book.xlsx still links to, if anything
    };
    const auto earlier = [](unsigned mode) {
        return [mode](const TempDir& dir) { fs::permissions(dir.Write("out/book.xlsx", "earlier"), fs::perms(mode)); };
    };
    const auto linked = [](const char* to, const char* file) {
        return [to, file](const TempDir& dir) {
            if (file != nullptr)
                fs::permissions(dir.Write(file, "earlier"), fs::perms(0640));
            fs::create_directories(dir / "out");
            fs::create_symlink(to, dir / "out/book.xlsx");
        };
    };
    const Case cases[] = {
        {"a file only its owner may read", earlier(0600), "out/book.xlsx", 0600},
        {"a file every user may write, more than the mask allows", earlier(0666), "out/book.xlsx", 0666},
        {"no file yet: the system's default", [](const TempDir& dir) { fs::create_directories(dir / "out"); },
         "out/book.xlsx", 0644},
        {"a link into an archive folder", linked("../archive/book.xlsx", "archive/book.xlsx"), "archive/book.xlsx",
         0640, "../archive/book.xlsx"},
        {"a link to a link",
         [](const TempDir& dir) {
             fs::permissions(dir.Write("archive/2024/book.xlsx", "earlier"), fs::perms(0600));
             fs::create_symlink("2024/book.xlsx", dir / "archive/book.xlsx");
             fs::create_directories(dir / "out");
             fs::create_symlink(dir / "archive/book.xlsx", dir / "out/book.xlsx");
         },
         "archive/2024/book.xlsx", 0600, nullptr},
        {"a link to a file not made yet", linked("../archive/book.xlsx", nullptr), "archive/book.xlsx", 0644,
         "../archive/book.xlsx"},
    };
    const mode_t mask = ::umask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        fs::create_directories(dir / "archive");
        c.prepare(dir);

        Replace(dir / "out/book.xlsx", "new");

        EXPECT_EQ(TempDir::Read(dir / c.written), "new");
        EXPECT_EQ(ModeOf(dir / c.written), c.mode);
        EXPECT_EQ(fs::is_symlink(dir / "out/book.xlsx"),
                  c.link != nullptr || c.written != std::string("out/book.xlsx"));
        if (c.link != nullptr) {
            EXPECT_EQ(fs::read_symlink(dir / "out/book.xlsx"), c.link);
        }
        EXPECT_EQ(Leftovers(dir.path()), std::vector<std::string>{});
    }
    ::umask(mask);

    TempDir loop;
    fs::create_directories(loop / "out");
    fs::create_symlink("book.xlsx", loop / "out/book.xlsx");
    try {
        Replace(loop / "out/book.xlsx", "new");
        ADD_FAILURE() << "a loop of links was written through";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::errc::too_many_symbolic_link_levels);
    }
    EXPECT_TRUE(fs::is_symlink(loop / "out/book.xlsx"));
}
#else
// A hidden workbook stays hidden when it is replaced.
TEST(ReplaceFile, KeepsTheAttributesOfTheFileItReplaces) {
    TempDir dir;
    const fs::path target = dir.Write("book.xlsx", "earlier");
    ASSERT_TRUE(platform::TraitsOf(target));
    const unsigned hidden = 0x2; // FILE_ATTRIBUTE_HIDDEN
    const auto before = platform::TraitsOf(target)->bits;
    ASSERT_EQ(std::system(("attrib +h \"" + target.string() + "\" >NUL").c_str()), 0);
    ASSERT_EQ(platform::TraitsOf(target)->bits & hidden, hidden) << before;

    Replace(target, "new");

    EXPECT_EQ(TempDir::Read(target), "new");
    EXPECT_EQ(platform::TraitsOf(target)->bits & hidden, hidden);
    EXPECT_EQ(Leftovers(dir.path()), std::vector<std::string>{});
}
#endif

// A folder moved away, or replaced by another, while its file is written: the rename would miss
// the temporary file or land in the other folder. It fails saying so, and leaves nothing behind.
// On Windows the folder held open cannot move at all, and the file is replaced. (Wine lets it move
// all the same and then tells the moved folder by its old name only: the failure says so there,
// but the temporary file cannot be reached in the folder that moved.)
TEST(ReplaceFile, AFolderMovedDuringTheWriteKeepsNothingOfIt) {
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced by a new folder" : "renamed away");
        TempDir dir;
        dir.Write("out/book.xlsx", "earlier");
        bool moved = false;
        const auto move = [&](ByteSink& sink) {
            sink.Write("new", 3);
            std::error_code error;
            fs::rename(dir / "out", dir / "moved", error);
            moved = !error;
            if (moved && replaced)
                fs::create_directory(dir / "out");
        };
        std::string failure;
        try {
            ReplaceFile(dir / "out/book.xlsx", ".tmp", {}, move);
        } catch (const std::runtime_error& e) {
            failure = e.what();
        }
#ifndef _WIN32
        EXPECT_TRUE(moved);
#endif
        if (moved) {
            EXPECT_EQ(failure, "the folder " + platform::Utf8FromPath(dir / "out") +
                                   " was moved or replaced while the file was written");
            EXPECT_EQ(fs::exists(dir / "out"), replaced);
#ifndef _WIN32
            EXPECT_EQ(testing::FilesIn(dir / "moved"), (std::map<std::string, std::string>{{"book.xlsx", "earlier"}}));
            EXPECT_EQ(Leftovers(dir.path()), std::vector<std::string>{});
#endif
        } else {
            EXPECT_EQ(failure, "");
            EXPECT_EQ(testing::FilesIn(dir / "out"), (std::map<std::string, std::string>{{"book.xlsx", "new"}}));
            EXPECT_EQ(Leftovers(dir.path()), std::vector<std::string>{});
        }
    }
}

// A stop asked for while the bytes go out ends the replacement before the next piece: the
// temporary file goes, the file stays as it was.
TEST(ReplaceFile, AStopEndsTheWriteAndLeavesTheFile) {
    TempDir dir;
    const fs::path target = dir.Write("book.xlsx", "earlier");
    int pieces = 0;
    ReplaceGuard guard;
    guard.stopRequested = [&] { return pieces == 2; };
    const auto write = [&](ByteSink& sink) {
        for (; pieces < 5; ++pieces)
            sink.Write("piece", 5);
    };
    EXPECT_THROW(ReplaceFile(target, ".tmp", {}, write, guard), RunStopped);
    EXPECT_EQ(pieces, 2);
    EXPECT_EQ(testing::FilesIn(dir.path()), (std::map<std::string, std::string>{{"book.xlsx", "earlier"}}));
}

} // namespace
} // namespace vantrel
