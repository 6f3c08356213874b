#include "common/platform_file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace vantrel::platform {
namespace {

using testing::TempDir;

void WriteAll(std::FILE* stream, const std::string& bytes) {
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), stream), bytes.size());
    EXPECT_TRUE(FlushToDevice(stream));
    EXPECT_EQ(std::fclose(stream), 0);
}

// Exclusive creation is what keeps two writers off one temporary name: the C runtime's "x" mode
// is silently ignored by the Windows one, so this must hold on both systems.
TEST(PlatformFile, NewOnlyRefusesAnExistingFileAndLeavesIt) {
    TempDir dir;
    const auto file = dir / "book.tmp";
    WriteAll(OpenForWriting(file, Creation::NewOnly), "first");
    try {
        std::fclose(OpenForWriting(file, Creation::NewOnly));
        ADD_FAILURE() << "a second exclusive creation succeeded";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::errc::file_exists) << e.what();
    }
    EXPECT_EQ(TempDir::Read(file), "first");

    WriteAll(OpenForWriting(file, Creation::ReplaceExisting), "2nd");
    EXPECT_EQ(TempDir::Read(file), "2nd");
}

TEST(PlatformFile, NamesInAnyScriptAreCreatedReadListedAndRenamed) {
    TempDir dir;
    const std::string name = "Messung_\u00e4\u00f6\u00fc_\u6e2c\u5b9a.xml";
    const auto file = dir / name;
    WriteAll(OpenForWriting(file, Creation::NewOnly), "bytes");

    std::FILE* in = OpenForReading(PathFromUtf8(Utf8FromPath(file)));
    ASSERT_NE(in, nullptr);
    char buffer[8] = {};
    EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, in), 5u);
    std::fclose(in);

    const auto listed = std::filesystem::directory_iterator(dir.path())->path().filename();
    EXPECT_EQ(Utf8FromPath(listed), name);

    // The rename replaces a file that is there.
    const auto target = dir / "\u6e2c\u5b9a.xlsx";
    dir.Write("\u6e2c\u5b9a.xlsx", "old");
    std::error_code error;
    RenameReplacing(file, target, error);
    EXPECT_FALSE(error) << error.message();
    EXPECT_EQ(TempDir::Read(target), "bytes");
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(PlatformFile, MissingFilesAndDevicesAreNoFiles) {
    TempDir dir;
    EXPECT_EQ(OpenForReading(dir / "missing.xml"), nullptr);
    EXPECT_THROW(OpenForWriting(dir / "no/such/folder/book.xlsx", Creation::NewOnly), std::system_error);
#ifdef _WIN32
    // A device name in any folder and with any extension is the device, not a file there.
    EXPECT_EQ(OpenForReading(dir / "NUL.xml"), nullptr);
    EXPECT_THROW(OpenForWriting(dir / "nul.xlsx", Creation::ReplaceExisting), std::system_error);
#endif
}

} // namespace
} // namespace vantrel::platform
