#include "common/scratch_files.h"

#include "common/platform_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace vantrel {
namespace {

using testing::FilesIn;
using testing::TempDir;

// What a hard stop does with each kind of entry, and that a released one is left alone.
TEST(ScratchFiles, UndoAllUndoesWhatIsStillRegistered) {
    TempDir dir;
    ScratchFiles scratch(8);
    const auto temporary = dir.Write("~$1.tmp", "half a workbook");
    const auto begun = dir.Write("begun.xlsx", "a workbook of a file under way");
    const auto kept = dir.Write("kept.xlsx", "a completed workbook");
    dir.Write("replaced.xlsx", "the new workbook");
    const auto aside = dir.Write("~$2.replaced", "the earlier workbook");
    dir.Write("untouched.xlsx", "the earlier workbook of a file not saved yet");
    const auto asideOfUnsaved = dir.Write("~$3.replaced", "the earlier workbook of a file not saved yet");

    ScratchFiles::Entry entries[] = {
        scratch.Add(temporary),
        scratch.Add(begun),
        scratch.Add(kept),
        scratch.Add(aside, dir / "replaced.xlsx"),
        scratch.Add(asideOfUnsaved, dir / "untouched.xlsx"),
        scratch.Add(dir / "~$4.tmp"), // registered before it was created, and never was
    };
    for (const ScratchFiles::Entry& entry : entries) {
        EXPECT_TRUE(entry.Registered());
    }
    entries[2].Release();
    entries[3].RenameBackWhenUndone();

    scratch.UndoAll();

    EXPECT_EQ(FilesIn(dir.path()), (std::map<std::string, std::string>{
                                       {"kept.xlsx", "a completed workbook"},
                                       {"replaced.xlsx", "the earlier workbook"},
                                       {"untouched.xlsx", "the earlier workbook of a file not saved yet"},
                                   }));
}

// A hard stop comes while workers still write: the files they hold open go too (on Windows once the
// handles close, as they do when the process ends), a temporary file and a first-saved workbook.
TEST(ScratchFiles, UndoAllRemovesFilesStillBeingWritten) {
    TempDir dir;
    ScratchFiles scratch(2);
    const platform::FolderHandle folder(dir.path());
    std::FILE* temporary = folder.CreateNew("~$1.tmp", std::nullopt);
    std::FILE* begun = platform::OpenForWriting(dir / "begun.xlsx", platform::Creation::NewOnly);
    ASSERT_NE(temporary, nullptr);
    ASSERT_NE(begun, nullptr);
    std::fputs("half a workbook", temporary);
    std::fputs("a workbook of a file under way", begun);
    const ScratchFiles::Entry entries[] = {scratch.Add(dir / "~$1.tmp"), scratch.Add(dir / "begun.xlsx")};

    scratch.UndoAll();
    std::fclose(temporary);
    std::fclose(begun);

    EXPECT_EQ(FilesIn(dir.path()), (std::map<std::string, std::string>{}));
}

TEST(ScratchFiles, WhatDoesNotFitIsNotRegisteredAndReleasedSlotsServeAgain) {
    TempDir dir;
    ScratchFiles scratch(2);
    ScratchFiles::Entry first = scratch.Add(dir / "a");
    ScratchFiles::Entry second = scratch.Add(dir / "b");
    EXPECT_FALSE(scratch.Add(dir / "c").Registered()) << "every slot is taken";
    first.Release();
    EXPECT_TRUE(scratch.Add(dir / "c").Registered());
    EXPECT_FALSE(scratch.Add(dir / std::string(ScratchFiles::kMaxPathChars, 'n')).Registered());
    // Moving an entry keeps one registration.
    ScratchFiles::Entry moved = std::move(second);
    EXPECT_FALSE(second.Registered()); // NOLINT(bugprone-use-after-move): the moved-from entry is empty
    EXPECT_TRUE(moved.Registered());
}

} // namespace
} // namespace vantrel
