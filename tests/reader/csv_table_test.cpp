/*
 * Parses short CSV texts held in string literals and compares the resulting table with written-out
 * rows and bounds. Two measures of length run through the checks: FilledRows counts the rows that
 * hold data, while LastLine is the index of the last piece after splitting at the line ends, so
 * blank or trailing pieces make them differ. LastColumn is one more than the last field index of
 * the widest row. The last tests turn to decoding, where UTF-8 and Windows-1252 input must both
 * come out as valid UTF-8.
 */
#include "reader/csv_table.h"
#include "reader/reader_errors.h"
#include "reader/text_decoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel {
namespace {

// Copies the filled rows into plain strings, so that a whole table compares in one EXPECT_EQ. The
// column loop includes LastColumn itself, an addressable empty cell, which is why "a,1" comes out
// as {"a", "1", ""}.
std::vector<std::vector<std::string>> Rows(const CsvTable& table) {
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < table.FilledRows(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c <= table.LastColumn(); ++c)
            row.emplace_back(table.Cell(r, c));
        rows.push_back(row);
    }
    return rows;
}

TEST(CsvText, EveryLineEndGivesTheSameRows) {
    struct Variant {
        const char* name;
        std::string text;
        int lastLine;
    };
    // One kind of line end each, six lines of it.
    const Variant variants[] = {
        {"CR LF", "a,1\r\nb,2\r\nc,3\r\nd,4\r\ne,5\r\nf,6\r\n", 5},
        {"CR LF without final", "a,1\r\nb,2\r\nc,3\r\nd,4\r\ne,5\r\nf,6", 5},
        {"CR", "a,1\rb,2\rc,3\rd,4\re,5\rf,6\r", 5},
        {"LF", "a,1\nb,2\nc,3\nd,4\ne,5\nf,6", 5},
        {"LF with final LF", "a,1\nb,2\nc,3\nd,4\ne,5\nf,6\n", 6},
    };
    const std::vector<std::vector<std::string>> expected = {
        {"a", "1", ""}, {"b", "2", ""}, {"c", "3", ""}, {"d", "4", ""}, {"e", "5", ""}, {"f", "6", ""},
    };
    for (const Variant& v : variants) {
        CsvTable table;
        ASSERT_TRUE(ParseCsvText(v.text, table)) << v.name;
        EXPECT_EQ(Rows(table), expected) << v.name;
        EXPECT_EQ(table.LastLine(), v.lastLine) << v.name;
        EXPECT_EQ(table.LastColumn(), 2) << v.name;
    }
}

// Every CR LF, CR and LF ends a line, also after six lines of another kind; the last line's end
// is dropped unless it is an LF, as with one kind of line end.
TEST(CsvText, MixedLineEndsLoseNoLine) {
    // Seven lines give a last index of 6. Only the first text ends in an LF, which leaves an empty
    // piece behind it and makes the index 7.
    const std::pair<std::string, int> variants[] = {
        {"a,1\nb,2\nc,3\nd,4\ne,5\nf,6\r\ng,7\n", 7},
        {"a,1\nb,2\nc,3\nd,4\ne,5\nf,6\rg,7", 6},
        {"a,1\r\nb,2\nc,3\rd,4\ne,5\r\nf,6\ng,7\r\n", 6},
    };
    const std::vector<std::vector<std::string>> expected = {
        {"a", "1", ""}, {"b", "2", ""}, {"c", "3", ""}, {"d", "4", ""}, {"e", "5", ""}, {"f", "6", ""}, {"g", "7", ""},
    };
    for (const auto& [text, lastLine] : variants) {
        SCOPED_TRACE(text);
        CsvTable table;
        ASSERT_TRUE(ParseCsvText(text, table));
        EXPECT_EQ(Rows(table), expected);
        EXPECT_EQ(table.LastLine(), lastLine);
    }
}

TEST(CsvText, ShortLfFileIsReadCompletely) {
    CsvTable table;
    ASSERT_TRUE(ParseCsvText("a,1\nb,2\nc,3\n", table));
    EXPECT_EQ(table.FilledRows(), 3);
    EXPECT_EQ(table.LastLine(), 3);
    EXPECT_EQ(table.Cell(2, 1), "3");
}

TEST(CsvText, BlankLinesTakeNoRowButCountAsPieces) {
    // The pieces are "a,1", "" and "b,2,x,", so the last index is 2, but the blank one is skipped
    // and "b" moves up to row 1.
    CsvTable table;
    ASSERT_TRUE(ParseCsvText("a,1\r\n\r\nb,2,x,\r\n", table));
    EXPECT_EQ(table.LastLine(), 2);
    EXPECT_EQ(table.FilledRows(), 2);
    EXPECT_EQ(table.Cell(1, 0), "b");
    EXPECT_EQ(table.LastColumn(), 4); // "b,2,x," has four fields, the last empty
    EXPECT_EQ(table.Cell(1, 3), "");
    EXPECT_EQ(table.Cell(2, 0), ""); // addressable up to L, empty
    EXPECT_EQ(table.RowsWithKey("b").size(), 1u);
}

TEST(CsvText, CellsOutsideTheTableThrow) {
    CsvTable table;
    ASSERT_TRUE(ParseCsvText("a,1\r\nb,2\r\n", table));
    EXPECT_THROW(table.Cell(-1, 1), CsvIndexError);
    // Two lines make 1 the last row index and 2 the last column, so row 2 and column 3 are the
    // first ones outside.
    EXPECT_THROW(table.Cell(2, 0), CsvIndexError);
    EXPECT_THROW(table.Cell(0, 3), CsvIndexError);
    EXPECT_NO_THROW(table.Cell(0, 2));
}

TEST(CsvText, InvalidTexts) {
    std::string oneFieldPerLine;
    for (int i = 0; i < 20; ++i)
        oneFieldPerLine += "line" + std::to_string(i) + "\r\n";
    // The garbage is given its length, 7, because a plain literal would end at its leading zero
    // byte and repeat the empty file.
    const std::pair<const char*, std::string> cases[] = {
        {"empty file", ""},
        {"only a line end", "\r\n"},
        {"byte-order mark alone", "\xEF\xBB\xBF"},
        {"no comma anywhere", oneFieldPerLine},
        {"binary garbage", std::string("\x00\x01\xFF\xFE\x80\x90\x00", 7)},
    };
    for (const auto& [name, text] : cases) {
        CsvTable table;
        EXPECT_FALSE(ParseCsvText(text, table)) << name;
        EXPECT_TRUE(table.Empty()) << name;
    }
}

TEST(CsvText, AtMost32767Lines) {
    auto lines = [](int count, const char* end) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "k,1" + std::string(end);
        return text;
    };
    // One table takes all the parses, so a successful one has to replace what the previous one
    // left. The limit is on lines, not on the last index: 32768 CR LF lines would end at index
    // 32767, which the LF text above reaches, and are still refused.
    CsvTable table;
    EXPECT_TRUE(ParseCsvText(lines(32767, "\r\n"), table));
    EXPECT_EQ(table.LastLine(), 32766);
    EXPECT_TRUE(ParseCsvText(lines(32767, "\n"), table)); // the final LF adds an empty piece: L = 32767
    EXPECT_EQ(table.LastLine(), 32767);
    EXPECT_FALSE(ParseCsvText(lines(32768, "\r\n"), table));
    EXPECT_FALSE(ParseCsvText(lines(32768, "\n"), table));
}

TEST(CsvText, DecodesUtf8OrWindows1252) {
    CsvTable table;
    ASSERT_TRUE(ParseCsvText("\xEF\xBB\xBFTITLE,Caf\xC3\xA9\r\n", table));
    EXPECT_EQ(table.Cell(0, 0), "TITLE"); // the byte-order mark is no part of the first key
    EXPECT_EQ(table.Cell(0, 1), "Caf\xC3\xA9");
    // A lone E9 before a blank is not valid UTF-8, so the whole text is read as Windows-1252: 80
    // becomes the euro sign, 93 a curly quote, and 81, which has no character there, U+0081.
    ASSERT_TRUE(ParseCsvText("TITLE,Caf\xE9 \x80\x93\x81\r\n", table));
    EXPECT_EQ(table.Cell(0, 1), "Caf\xC3\xA9 \xE2\x82\xAC\xE2\x80\x9C\xC2\x81");
    EXPECT_TRUE(IsValidUtf8(std::string(table.Cell(0, 1))));
}

TEST(TextDecoding, RejectsMalformedUtf8) {
    // In order: an overlong form, a surrogate, a code point above U+10FFFF, a sequence cut short,
    // a lone continuation byte, and a byte that UTF-8 never uses.
    const char* invalid[] = {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82", "\x80", "\xFF"};
    for (const char* bytes : invalid)
        EXPECT_FALSE(IsValidUtf8(bytes)) << bytes;
    EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x93\x88 \xE3\x83\x95 \xC3\xA9"));
    // Characters are counted, not bytes: the last two take three and two bytes. A text shorter
    // than the count comes back whole.
    EXPECT_EQ(LastCharacters("DAY \xE3\x83\x95\xC3\xA9", 2), "\xE3\x83\x95\xC3\xA9");
    EXPECT_EQ(LastCharacters("7", 2), "7");
}

} // namespace
} // namespace vantrel
