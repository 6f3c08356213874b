/*
 * Checks the settings text format and the Data.ini file that carries it. Some tests call
 * FormatSettingsText and ReadSettingsText directly; others go through SaveSettings and
 * LoadSettings in a temporary directory and compare the returned status, the error texts gathered
 * by ErrorBoxes and the settings left afterwards. The format is positional, one value to a line,
 * so the tests build or find a setting by its line number. The rule behind many cases is that a
 * line that cannot be read leaves its setting at the value it held before the call.
 */
#include "settings/settings_file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vantrel {
namespace {

using testing::TempDir;

const std::filesystem::path kDataDir = std::filesystem::path(VANTREL_TEST_DATA_DIR) / "settings";

std::string Fixture(const char* name) {
    return TempDir::Read(kDataDir / name);
}

// Collects the texts the settings code would show in the error box.
struct ErrorBoxes {
    std::vector<std::string> texts;
    // The returned function holds a pointer to this object, so the ErrorBoxes must outlive it.
    // Texts pile up over several calls in call order, which lets a test compare the whole vector
    // at its end.
    ShowErrorFn Sink() {
        return [this](std::string_view text) { texts.emplace_back(text); };
    }
};

// Used as the starting state where a call must leave settings alone: a load that wrongly fell back
// to the defaults would then show. The comma and backslash in the directory, the -1 values and the
// 0.25 also give a round trip something other than small whole numbers to carry.
AppSettings NonDefaultSettings() {
    AppSettings settings;
    settings.OutputDir = "D:\\data, 2024";
    settings.AutoSaveToDir = 0;
    settings.WarnOverwrite = 0;
    settings.DebugMode = 1;
    settings.LineWeightIndex = 3;
    settings.TraceColorA = 255;
    settings.DivisionLineColor = 0;
    settings.XAxisLinearOverride = -1;
    settings.LogEnabled = -1;
    settings.LogAxisFloor = 0.25;
    settings.LogAxisFloorOn = 0;
    return settings;
}

TEST(SettingsFile, DefaultsAreWrittenByteForByte) {
    AppSettings settings;
    settings.OutputDir = "/out";
    EXPECT_EQ(FormatSettingsText(settings), Fixture("defaults_out_dir.ini"));

    settings.OutputDir = "D:\\out";
    // The directory and the second line are written bare, while the third has a space on both
    // sides; the leading one stands where a minus sign would go.
    EXPECT_TRUE(FormatSettingsText(settings).starts_with("D:\\out\r\n1\r\n 1 \r\n"));

    // The Data.ini that the Windows release carries holds the defaults.
    EXPECT_EQ(FormatSettingsText(AppSettings{}), TempDir::Read(VANTREL_DEFAULT_SETTINGS));
}

TEST(SettingsFile, SaveWritesTheFileAndLoadReadsItBack) {
    TempDir dir;
    ErrorBoxes boxes;
    AppSettings defaults;
    defaults.OutputDir = "/out";
    ASSERT_EQ(SaveSettings(defaults, dir.path(), boxes.Sink()), SettingsFileStatus::Ok);
    EXPECT_EQ(TempDir::Read(dir / "Data.ini"), Fixture("defaults_out_dir.ini"));

    // Replacing an existing file leaves nothing else behind in the directory.
    const AppSettings changed = NonDefaultSettings();
    ASSERT_EQ(SaveSettings(changed, dir.path(), boxes.Sink()), SettingsFileStatus::Ok);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);

    AppSettings loaded;
    ASSERT_EQ(LoadSettings(loaded, dir.path(), boxes.Sink()), SettingsFileStatus::Ok);
    // loaded started from the defaults, so a changed value that was not written or not read back
    // would break this equality.
    EXPECT_EQ(loaded, changed);
    EXPECT_TRUE(boxes.texts.empty());
}

TEST(SettingsFile, ShortFileKeepsTheRemainingValues) {
    AppSettings settings;
    ReadSettingsText(Fixture("short_two_lines.ini"), settings);
    // Only the two values the fixture supplies are set here. Comparing the whole struct also
    // catches a read that touches a setting beyond the end of the text.
    AppSettings expected;
    expected.OutputDir = "D:\\data, 2024";
    expected.AutoSaveToDir = 0;
    EXPECT_EQ(settings, expected);
}

TEST(SettingsFile, DamagedLineKeepsOnlyThatSetting) {
    AppSettings settings;
    ReadSettingsText(Fixture("letter_in_line7.ini"), settings);
    EXPECT_EQ(settings.OutputDir, "/srv/reports");
    EXPECT_EQ(settings.WarnOverwrite, 0);
    EXPECT_EQ(settings.LineWeightIndex, 1); // " 2x " is no number
    EXPECT_EQ(settings.TraceColorA, 255);
    EXPECT_EQ(settings.TraceColorB, 65280);
    EXPECT_EQ(settings.DivisionLineColor, 5);
    EXPECT_EQ(settings.LogEnabled, -1);
    EXPECT_EQ(settings.LogAxisFloor, 2500);
    EXPECT_EQ(settings.LogAxisFloorOn, 0);
}

// Puts the same text on three lines whose settings differ in type, because the type decides what
// is accepted: " 40000 " is read as 32-bit and as a double but is above 32767, so the 16-bit
// setting stays at 0.
TEST(SettingsFile, NumberLinesMustReadAsANumberOfTheSettingsType) {
    struct Case {
        const char* line;
        std::int32_t lineWeight;     // line 7, 32-bit
        std::int16_t linearOverride; // line 15, 16-bit
        double floor;                // line 17
    };
    // The defaults of the three settings are 1, 0 and 1000, so an expected value equal to its
    // default in the later rows means the text was refused for that type.
    const Case cases[] = {
        {" 3 ", 3, 3, 3},
        {"\t-7\t", -7, -7, -7},
        {" 2.5 ", 2, 2, 2.5}, // halves go to the even neighbour
        {" 3.5 ", 4, 4, 3.5},
        {" 1D3 ", 1000, 1000, 1000}, // D introduces an exponent, as E does
        {"&HFF", 255, 255, 255},
        {"&o17", 15, 15, 15},
        {" 40000 ", 40000, 0, 40000}, // beyond 16 bits: the setting keeps its value
        {" 1e10 ", 1, 0, 1e10},       // beyond 32 bits
        {" 1e-400 ", 1, 0, 1000},     // below a double, though a source reads 0
        {" 1e999 ", 1, 0, 1000},
        {"", 1, 0, 1000},
        {" x ", 1, 0, 1000},
        {" 3x ", 1, 0, 1000},
        {" 1.2.3 ", 1, 0, 1000},
        {" 1E ", 1, 0, 1000},
        {" . ", 1, 0, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string text;
        for (int line = 1; line <= 18; ++line) {
            const bool probe = line == 7 || line == 15 || line == 17;
            text += (line == 1 ? std::string("/d") : probe ? std::string(c.line) : std::string("#")) + "\r\n";
        }
        AppSettings settings;
        ReadSettingsText(text, settings);
        EXPECT_EQ(settings.LineWeightIndex, c.lineWeight);
        EXPECT_EQ(settings.XAxisLinearOverride, c.linearOverride);
        EXPECT_EQ(settings.LogAxisFloor, c.floor);
        EXPECT_EQ(settings.WarnOverwrite, 1); // the "#" lines keep their defaults
    }
}

// A file as people and editors leave it: each damaged line reads as a missing one.
TEST(SettingsFile, LinesAsEditorsLeaveThem) {
    // The two input lines are std::string because some hold a NUL, at which a plain C string would
    // end.
    struct Case {
        const char* what;
        std::string line1;
        std::string colourLine; // line 8, TraceColorA
        std::string outputDir;  // expected
        std::int32_t colour;    // expected
    };
    const AppSettings defaults;
    // The lengths 11 and 5 count the bytes after the NUL too: 8 for "/srv/out", 1 for the NUL and
    // 2 for "/x". The colour limit is 16777215, or 0xFFFFFF; one more is refused although it fits
    // 32 bits.
    const Case cases[] = {
        {"a byte-order mark", "\xEF\xBB\xBF/srv/out", " 255 ", "/srv/out", 255},
        {"a NUL in the directory", std::string("/srv/out\0/x", 11), " 255 ", "", 255},
        {"a NUL in a number", "/srv/out", std::string(" 25\0 ", 5), "/srv/out", defaults.TraceColorA},
        {"the largest colour", "/srv/out", " 16777215 ", "/srv/out", 16777215},
        {"a colour above the largest", "/srv/out", " 16777216 ", "/srv/out", defaults.TraceColorA},
        {"a colour of 32 bits", "/srv/out", " 2147483647 ", "/srv/out", defaults.TraceColorA},
        {"a negative colour", "/srv/out", "-1 ", "/srv/out", defaults.TraceColorA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = c.line1 + "\r\n0\r\n";
        for (int line = 3; line <= 18; ++line) {
            text += (line == 8 ? c.colourLine : std::string(" 0 ")) + "\r\n";
        }
        AppSettings settings;
        ReadSettingsText(text, settings);
        EXPECT_EQ(settings.OutputDir, c.outputDir);
        EXPECT_EQ(settings.TraceColorA, c.colour);
        EXPECT_EQ(settings.AutoSaveToDir, 0) << "the other lines are read";
        EXPECT_EQ(settings.DivisionLineColor, 0);
    }
}

// Numbers are written in plain decimals that read back exactly; an exponent only from 1e15 on.
TEST(SettingsFile, NumbersAreWrittenAsTheyReadBack) {
    // The pair 999999999999999 and 1e15 sits on either side of the switch to an exponent. Small
    // numbers get none, as 1e-7 shows. Negative zero loses its sign in the text, yet the final
    // check holds because -0.0 == 0.0.
    const std::pair<double, const char*> cases[] = {
        {1000, " 1000 "},
        {1e6, " 1000000 "},
        {0.25, " 0.25 "},
        {-2.5, "-2.5 "},
        {123456.789, " 123456.789 "},
        {1e-7, " 0.0000001 "},
        {999999999999999, " 999999999999999 "},
        {1e15, " 1e+15 "},
        {1e20, " 1e+20 "},
        {-0.0, " 0 "},
    };
    for (const auto& [value, line] : cases) {
        SCOPED_TRACE(line);
        AppSettings settings;
        settings.LogAxisFloor = value;
        const std::string text = FormatSettingsText(settings);
        std::size_t start = 0;
        for (int i = 1; i < 17; ++i) {
            start = text.find("\r\n", start) + 2;
        }
        EXPECT_EQ(text.substr(start, text.find("\r\n", start) - start), line);
        AppSettings read;
        ReadSettingsText(text, read);
        EXPECT_EQ(read.LogAxisFloor, value);
    }
}

TEST(SettingsFile, LineEndsOtherThanCrLfAreRead) {
    for (const char* end : {"\n", "\r"}) {
        AppSettings settings;
        // The third line has no line end, so WarnOverwrite becoming 0 shows that an unterminated
        // last line is read as well.
        ReadSettingsText(std::string("/a b") + end + "0" + end + " 0 ", settings);
        EXPECT_EQ(settings.OutputDir, "/a b");
        EXPECT_EQ(settings.AutoSaveToDir, 0);
        EXPECT_EQ(settings.WarnOverwrite, 0);
    }
}

TEST(SettingsFile, IsReadWhateverCharactersItsDirectoryNameHolds) {
    TempDir root;
#ifdef _WIN32
    // ?, * and angle brackets cannot be in a Windows name; letters of any script can.
    const char* const folder = "Vantrel [x64]; a=b \u00e4\u6e2c\u5b9a";
#else
    // Brackets, ? and * would matter to code that took the path for a pattern, and ; and = to code
    // that parsed it; the load must use the name literally.
    const char* const folder = "Vantrel [x64]; a=b?*<>";
#endif
    // Write returns the path of the file, so its parent is the oddly named folder that
    // LoadSettings is given.
    const auto dir = root.Write(std::string(folder) + "/Data.ini", Fixture("short_two_lines.ini")).parent_path();
    AppSettings settings;
    ErrorBoxes boxes;
    EXPECT_EQ(LoadSettings(settings, dir, boxes.Sink()), SettingsFileStatus::Ok);
    EXPECT_EQ(settings.OutputDir, "D:\\data, 2024");
}

TEST(SettingsFile, MissingFileKeepsTheSettingsSilentlyAndCreatesNothing) {
    TempDir dir;
    ErrorBoxes boxes;
    AppSettings settings = NonDefaultSettings();
    EXPECT_EQ(LoadSettings(settings, dir.path(), boxes.Sink()), SettingsFileStatus::FileMissing);
    EXPECT_EQ(settings, NonDefaultSettings());
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "Data.ini"));

    // A folder of that name is as unreadable as no file, and as silent.
    dir.Write("Data.ini/keep", "x");
    EXPECT_EQ(LoadSettings(settings, dir.path(), boxes.Sink()), SettingsFileStatus::FileMissing);
    EXPECT_EQ(settings, NonDefaultSettings());
    EXPECT_TRUE(boxes.texts.empty());
}

// What can be no settings file, or only a runaway one, is refused with a box that says why; the
// settings stay as they were. The longest folder a Windows system can name still fits.
TEST(SettingsFile, WhatIsNoSettingsFileIsRefusedWithABox) {
    TempDir dir;
    const std::string file = (dir / "Data.ini").string();
    AppSettings longest;
    longest.OutputDir.clear();
    // 32767 times 3 bytes makes 98301, which leaves room for the other lines below the limit of
    // 131072.
    for (int i = 0; i < 32767; ++i) {
        longest.OutputDir += "\xE6\xB8\xAC"; // three bytes for each of the 32,767 UTF-16 units
    }
    ErrorBoxes boxes;
    ASSERT_EQ(SaveSettings(longest, dir.path(), boxes.Sink()), SettingsFileStatus::Ok);
    AppSettings read;
    EXPECT_EQ(LoadSettings(read, dir.path(), boxes.Sink()), SettingsFileStatus::Ok);
    EXPECT_EQ(read, longest);

    // One byte over the limit, so the refusal is tested right at its edge.
    dir.Write("Data.ini", std::string(kMaxSettingsBytes + 1, '\n'));
    AppSettings settings = NonDefaultSettings();
    EXPECT_EQ(LoadSettings(settings, dir.path(), boxes.Sink()), SettingsFileStatus::Refused);
    EXPECT_EQ(settings, NonDefaultSettings());
    // The byte counts are spelled out, so this text must change together with kMaxSettingsBytes.
    // The single entry also shows that the save and load of the longest directory raised no box.
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"Can not read the settings file " + file +
                                                     ": it is too large: 131073 bytes, the limit is 131072 bytes. "
                                                     "The default settings are used."}));
}

TEST(SettingsFile, MissingProgramDirectoryShowsTheBoxForReadingAndWriting) {
    TempDir dir;
    const auto missing = dir / "gone";
    ErrorBoxes boxes;
    AppSettings settings = NonDefaultSettings();
    EXPECT_EQ(LoadSettings(settings, missing, boxes.Sink()), SettingsFileStatus::DirectoryMissing);
    EXPECT_EQ(SaveSettings(settings, missing, boxes.Sink()), SettingsFileStatus::DirectoryMissing);
    // Two entries, one from the load and one from the save: both report the missing directory with
    // the same text.
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"Can not find Directory.", "Can not find Directory."}));
    EXPECT_EQ(settings, NonDefaultSettings());
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(SettingsFile, FailedSaveShowsTheBoxAndLeavesTheOldFile) {
    TempDir dir;
    const std::string old = Fixture("defaults_out_dir.ini");
    dir.Write("Data.ini", old);
    // Read and execute still let the old file be opened for the last check, but without write
    // permission no entry can be created or replaced in the directory.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Permission bits do not bind some users, such as root on Linux. If the probe file appears,
    // the save would succeed too, so the test has nothing to check and is skipped.
    if (std::filesystem::exists(dir.Write("probe", "x"))) {
        GTEST_SKIP() << "a read-only directory is writable for this user";
    }
    ErrorBoxes boxes;
    EXPECT_EQ(SaveSettings(NonDefaultSettings(), dir.path(), boxes.Sink()), SettingsFileStatus::WriteFailed);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Can not save the settings to " + (dir / "Data.ini").string() + ".");
    EXPECT_EQ(TempDir::Read(dir / "Data.ini"), old);
}

TEST(SettingsFile, FailedReplaceLeavesNoTemporaryFile) {
    // A folder in the way of "Data.ini" cannot be replaced by a file, whoever runs the test.
    TempDir dir;
    // The file inside makes the folder non-empty, and the last check uses it to show that the
    // failed save did not remove the folder's contents.
    dir.Write("Data.ini/keep", "x");
    ErrorBoxes boxes;
    EXPECT_EQ(SaveSettings(NonDefaultSettings(), dir.path(), boxes.Sink()), SettingsFileStatus::WriteFailed);
    EXPECT_EQ(boxes.texts.size(), 1u);
    // The one entry left is the Data.ini folder itself; a temporary file left by the failed
    // replace would make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "Data.ini/keep"));
}

// The expected value is a default AppSettings with only the directory carried over, so a setting
// that ResetSettings forgot would fail the comparison.
TEST(SettingsFile, ResetRestoresDefaultsButKeepsTheOutputDirectory) {
    AppSettings settings = NonDefaultSettings();
    ResetSettings(settings);
    AppSettings expected;
    expected.OutputDir = "D:\\data, 2024";
    EXPECT_EQ(settings, expected);
}

} // namespace
} // namespace vantrel
