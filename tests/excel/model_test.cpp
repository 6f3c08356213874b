// The object model: typed texts, formats, geometry, sheets, charts and their read-back.
#include "excel/application.h"
#include "excel/error.h"
#include "excel/geometry.h"
#include "excel/number_format.h"
#include "excel/typed_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <utility>

namespace vantrel::excel {
namespace {

// ---- typed text -------------------------------------------------------------------------

struct TypedCase {
    // The text as a user would type it into a cell, blanks included.
    const char* text;
    // The value the cell must hold afterwards. The braces of the "" case give the default
    // CellValue, which is an empty cell.
    CellValue expected;
    // True where the text was read as a calendar date. The value is then an ordinary number, the
    // day serial, so this flag is what tells 39997 typed as a date from 39997 typed as a number.
    bool isDate;
};

// A text becomes a number or a date only when the whole of it reads as one, and otherwise it stays
// text exactly as typed. Blanks around a number are ignored, so "  -1.5e3 " gives -1500, but "
// padded " keeps its blanks. 1e999 is too large for a double and stays text. Dates need the same
// separator twice and a day that exists, with one exception: 1900-02-29 is serial 60, as in Excel,
// which pushes 1900-03-01 to 61.
TEST(TypedText, ConvertsAsWhenTyped) {
    const TypedCase cases[] = {
        {"", {}, false},
        {"42", CellValue::Number(42), false},
        {"  -1.5e3 ", CellValue::Number(-1500), false},
        {"+7", CellValue::Number(7), false},
        {".5", CellValue::Number(0.5), false},
        {"5.", CellValue::Number(5), false},
        {"1E-2", CellValue::Number(0.01), false},
        {"1.2.3", CellValue::Text("1.2.3"), false},
        {"1e", CellValue::Text("1e"), false},
        {"1e999", CellValue::Text("1e999"), false},
        {"-", CellValue::Text("-"), false},
        {"0x10", CellValue::Text("0x10"), false},
        {"inf", CellValue::Text("inf"), false},
        {"nan", CellValue::Text("nan"), false},
        {"2009-07-03", CellValue::Number(39997), true},
        {"2009/7/3", CellValue::Number(39997), true},
        {"1900-01-01", CellValue::Number(1), true},
        {"1900-02-28", CellValue::Number(59), true},
        {"1900-02-29", CellValue::Number(60), true},
        {"1900-03-01", CellValue::Number(61), true},
        {"2008-02-29", CellValue::Number(39507), true},
        {"2009-02-29", CellValue::Text("2009-02-29"), false},
        {"2009-13-01", CellValue::Text("2009-13-01"), false},
        {"2009-04-31", CellValue::Text("2009-04-31"), false},
        {"2009-07/03", CellValue::Text("2009-07/03"), false},
        {"1899-12-31", CellValue::Text("1899-12-31"), false},
        {"TRUE", CellValue::Text("TRUE"), false},
        {"false", CellValue::Text("false"), false},
        {" True ", CellValue::Text(" True "), false},
        {"=SUM(A1:A2)", CellValue::Text("=SUM(A1:A2)"), false},
        {"+A1", CellValue::Text("+A1"), false},
        {"@home", CellValue::Text("@home"), false},
        {" padded ", CellValue::Text(" padded "), false},
        {"測定データ", CellValue::Text("測定データ"), false},
    };
    for (const auto& c : cases) {
        // Both parts of the result are checked, since a date and a plain number can have equal
        // values.
        TypedValue v = ConvertTypedText(c.text);
        EXPECT_EQ(v.value, c.expected) << "\"" << c.text << "\"";
        EXPECT_EQ(v.isDate, c.isDate) << "\"" << c.text << "\"";
    }
}

// Serials to dates and back, around the places where an error of one day would show: the first
// day, both sides of the extra day 60, and the last day, 9999-12-31.
TEST(TypedText, SerialsRoundTripToDates) {
    for (double serial : {1.0, 59.0, 60.0, 61.0, 39997.0, 2958465.0}) {
        int y, m, d;
        // An assertion that ends the test, because y, m and d are uninitialised and may hold
        // nothing to read when the conversion fails.
        ASSERT_TRUE(SerialToDate(serial, y, m, d)) << serial;
        double back = 0;
        ASSERT_TRUE(DateSerial(y, m, d, back)) << serial;
        EXPECT_EQ(back, serial);
    }
    int y, m, d;
    // Just outside the range the result is false: below zero, and one day past 2958465.
    EXPECT_FALSE(SerialToDate(-1, y, m, d));
    EXPECT_FALSE(SerialToDate(2958466, y, m, d));
}

// ---- displayed text ---------------------------------------------------------------------

TEST(DisplayText, FollowsTheNumberFormat) {
    struct Case {
        CellValue value;
        const char* format;
        // The text the cell shows, which may be empty or a single "#" where a date format meets a
        // negative number.
        const char* shown;
    };
    // Rounding goes by the decimal digits, halves away from zero: 2.675 is stored slightly below
    // that in binary and still shows as 2.68, and -42.125 shows as -42.13. A # prints no needless
    // zero, so 0 in "##" is empty, but the point stays, so 3 in "0.###" is "3.". General fits a
    // number into 11 characters, sign included: a third has nine decimals, minus a third only
    // eight.
    const Case cases[] = {
        {CellValue::Number(39997), "dd/mmmm/yyyy", "03/July/2009"},
        {CellValue::Number(60), "dd/mmmm/yyyy", "29/February/1900"},
        {CellValue::Number(39997.75), "d/m/yy", "3/7/09"},
        {CellValue::Number(-1), "dd/mmmm/yyyy", "#"},
        {CellValue::Number(2.5), "0.###", "2.5"},
        {CellValue::Number(3), "0.###", "3."},
        {CellValue::Number(0.12345), "0.###", "0.123"},
        {CellValue::Number(1234.5678901), "0.#########", "1234.5678901"},
        {CellValue::Number(2.675), "0.00", "2.68"},
        {CellValue::Number(-42.125), "0.00", "-42.13"},
        {CellValue::Number(0.0005), "0.000", "0.001"},
        {CellValue::Number(9.96), "0.0", "10.0"},
        {CellValue::Number(1.5), "0", "2"},
        {CellValue::Number(-0.001), "0", "0"},
        {CellValue::Number(0), "##", ""},
        {CellValue::Number(7), "##", "7"},
        {CellValue::Number(123), "##", "123"},
        {CellValue::Number(0.5), "##.#", ".5"},
        {CellValue::Number(10), "##.#", "10."},
        {CellValue::Number(0.25), "0.##", "0.25"},
        {CellValue::Number(2.5), "General", "2.5"},
        {CellValue::Number(1.0 / 3), "General", "0.333333333"},
        {CellValue::Number(-1.0 / 3), "General", "-0.33333333"},
        {CellValue::Number(123456789), "General", "123456789"},
        {CellValue::Number(1e11), "General", "1E+11"},
        {CellValue::Number(123456789012.0), "General", "1.23457E+11"},
        {CellValue::Number(0.00000123), "General", "1.23E-06"},
        {CellValue::Number(1234.5), "#,##0.00", "1234.5"}, // unsupported format: shown as General
        // A d or y in quoted or escaped text is no date.
        {CellValue::Number(-12.5), "0.0\" dBm\"", "-12.5"},
        {CellValue::Number(7), "0\\d", "7"},
        {CellValue::Text("abc"), "0.###", "abc"},
        {CellValue::Boolean(true), "General", "TRUE"},
        {CellValue{}, "0.00", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisplayText(c.value, c.format), c.shown) << c.format << " " << c.value.number;
}

// General, 0 and 0.00 have fixed ids; -1 means that the format has none. The custom list holds
// near misses such as 0.000 and 0.0, which must not be taken for a built-in.
TEST(NumberFormatIds, BuiltInFormatsKeepTheirIds) {
    EXPECT_EQ(BuiltinNumberFormatId("General"), 0);
    EXPECT_EQ(BuiltinNumberFormatId("0"), 1);
    EXPECT_EQ(BuiltinNumberFormatId("0.00"), 2);
    for (const char* custom : {"0.###", "##", "##.#", "0.##", "0.#########", "0.000", "0.0", "dd/mmmm/yyyy"})
        EXPECT_EQ(BuiltinNumberFormatId(custom), -1) << custom;
}

// ---- cells, ranges, formats -------------------------------------------------------------

class BookTest : public ::testing::Test {
protected:
    // The order of these three members matters: C++ initialises them as declared, and each of the
    // two references below is obtained from the member before it. The references own nothing; the
    // workbook and its sheet live in app.
    Application app;
    Workbook& wb = app.Workbooks().Add();
    // Indexes count from 1, and a new workbook already has one sheet.
    Worksheet& ws = wb.Worksheets(1);
};

TEST_F(BookTest, ValuesReadBackAndEmptyTextClearsKeepingTheFormat) {
    ws.Cells(2, 2).SetValue("3.25");
    ws.Cells(2, 2).SetNumberFormat("0.###");
    // The text "3.25" was converted on the way in, so it reads back as a number.
    EXPECT_EQ(ws.Cells(2, 2).Value(), CellValue::Number(3.25));
    EXPECT_EQ(ws.Cells(2, 2).Text(), "3.25");
    // An empty text takes away the value and nothing else: the number format set before is still
    // there for the next value.
    ws.Cells(2, 2).SetValue("");
    EXPECT_EQ(ws.Cells(2, 2).Value().type, CellType::Empty);
    EXPECT_EQ(ws.Cells(2, 2).NumberFormat(), "0.###");
    ws.Cells(3, 1).SetValue(true);
    EXPECT_EQ(ws.Cells(3, 1).Text(), "TRUE");
    ws.Cells(4, 1).SetValue(12);
    EXPECT_EQ(ws.Cells(4, 1).Value(), CellValue::Number(12));
    ws.Cells(4, 1).SetNumberFormat("GENERAL");
    EXPECT_EQ(ws.Cells(4, 1).NumberFormat(), "General") << "the general format in any letter case";
    ws.Cells(5, 1).SetValue("2009-07-03");
    // No format was set on this cell. The typed date brings its own, without which the cell would
    // show 39997.
    EXPECT_EQ(ws.Cells(5, 1).Text(), "2009-07-03") << "a typed date shows as a date";
}

// A cell's font setting has three states: on, off, or not set, and only the last follows the
// column. Column A is italic here, and A3 is switched off explicitly, which must not be mistaken
// for not set.
TEST_F(BookTest, CellSettingsOverrideOnlyWhatTheySetOverTheColumn) {
    ws.Columns(1).Font().SetItalic(true);
    ws.Cells(1, 1).SetValue("heading");
    // Setting bold on this cell must leave its italic unset, so that it still comes from the
    // column.
    ws.Cells(1, 1).Font().SetBold(true);
    ws.Cells(3, 1).Font().SetItalic(false);
    ws.Cells(2, 1).SetValue("label");
    EXPECT_TRUE(ws.Cells(1, 1).Font().Bold());
    EXPECT_TRUE(ws.Cells(1, 1).Font().Italic());
    EXPECT_FALSE(ws.Cells(3, 1).Font().Italic());
    EXPECT_TRUE(ws.Cells(2, 1).Font().Italic());
    EXPECT_FALSE(ws.Cells(2, 1).Font().Bold());
    EXPECT_TRUE(ws.Cells(500, 1).Font().Italic()) << "cells that do not exist yet follow the column";
    EXPECT_FALSE(ws.Cells(1, 2).Font().Italic());
}

TEST_F(BookTest, BlocksFillInOnePassAndEmptyElementsClear) {
    // The table is one row longer than the loop below fills, so its last row, index 1001, consists
    // of empty elements.
    ValueTable table(1002, 3);
    for (int r = 0; r < 1001; ++r)
        for (int c = 0; c < 3; ++c)
            table.SetNumber(r, c, r * 10 + c);
    // Texts in a table are converted as typed ones are: this one arrives as the number 12.5, the
    // next one stays text.
    table.SetText(5, 0, "12.5");
    table.SetText(6, 0, "label");
    ws.Cells(1012, 7).SetValue(99.0); // the block's last row is empty and clears this
    // The range has to be as large as the table: rows 12 to 1013 are 1002 rows, columns 5 to 7 are
    // 3 columns. Table element (r, c), counted from 0, goes to row 12 + r and column 5 + c.
    Range block = ws.Range(ws.Cells(12, 5), ws.Cells(1013, 7));
    block.SetValues(table);
    EXPECT_EQ(ws.Cells(12, 5).Value(), CellValue::Number(0));
    // Row 1012 takes table row 1000, so the 99 written earlier gives way to 1000 * 10 + 2 = 10002.
    EXPECT_EQ(ws.Cells(1012, 7).Value(), CellValue::Number(10002));
    EXPECT_EQ(ws.Cells(17, 5).Value(), CellValue::Number(12.5));
    EXPECT_EQ(ws.Cells(18, 5).Value(), CellValue::Text("label"));
    EXPECT_EQ(ws.Cells(1013, 6).Value().type, CellType::Empty);
    // The store counts rows from 0, so 1012 here is sheet row 1013, the one that received only
    // empty elements.
    EXPECT_EQ(ws.Store().FindRow(1012), nullptr) << "an empty row keeps no storage";
}

// Blocks written into rows that partly exist, beside, between and over cells already there:
// rows and cells stay sorted and every value lands where it was written.
TEST_F(BookTest, BlocksMergeWithRowsAndCellsAlreadyThere) {
    // Rows 3, 6, 9 up to 39 exist before the blocks, each with a cell in column A and one in
    // column Z, so that blocks must insert cells between them and rows between the rows.
    for (int r = 3; r <= 40; r += 3) {
        ws.Cells(r, 1).SetValue(static_cast<double>(-r));
        ws.Cells(r, 26).SetValue(static_cast<double>(r));
    }
    // Writes two columns whose values tell where they came from: base + sheet row * 10 + 0 or 1.
    // With base 1000, row 2 of the second column holds 1021.
    auto block = [&](int firstRow, int lastRow, int firstColumn, double base) {
        ValueTable table(lastRow - firstRow + 1, 2);
        for (int r = 0; r < table.Rows(); ++r)
            for (int c = 0; c < 2; ++c)
                table.SetNumber(r, c, base + (firstRow + r) * 10 + c);
        ws.Range(firstRow, firstColumn, lastRow, firstColumn + 1).SetValues(table);
    };
    block(2, 30, 9, 1000);   // I:J between A and Z, in rows that exist and rows that do not
    block(1, 20, 5, 2000);   // E:F before the first block, starting above every row
    block(25, 45, 13, 3000); // M:N past the last row
    block(10, 12, 9, 4000);  // over part of the first block
    const auto& rows = ws.Store().Rows();
    // Strictly less, so a row stored twice fails as well as one out of order. The cells of a row
    // are held to the same rule below.
    for (std::size_t i = 1; i < rows.size(); ++i)
        ASSERT_LT(rows[i - 1].row, rows[i].row);
    for (const auto& row : rows)
        for (std::size_t i = 1; i < row.cells.size(); ++i)
            ASSERT_LT(row.cells[i - 1].column, row.cells[i].column) << "row " << row.row + 1;
    // Stored rows count from 0: these are sheet rows 1 and 45, the outer edges of the second and
    // third blocks.
    EXPECT_EQ(rows.front().row, 0);
    EXPECT_EQ(rows.back().row, 44);
    EXPECT_EQ(ws.Cells(3, 1).Value(), CellValue::Number(-3));
    EXPECT_EQ(ws.Cells(39, 26).Value(), CellValue::Number(39));
    EXPECT_EQ(ws.Cells(2, 10).Value(), CellValue::Number(1021));
    // Row 11 lies in the fourth block, which replaced the first one's value: 4000 + 110. Row 13 is
    // just below it and keeps 1000 + 130.
    EXPECT_EQ(ws.Cells(11, 9).Value(), CellValue::Number(4110));
    EXPECT_EQ(ws.Cells(13, 9).Value(), CellValue::Number(1130));
    EXPECT_EQ(ws.Cells(1, 6).Value(), CellValue::Number(2011));
    EXPECT_EQ(ws.Cells(45, 13).Value(), CellValue::Number(3450));
    EXPECT_EQ(ws.Cells(27, 26).Value(), CellValue::Number(27));
    EXPECT_EQ(ws.Cells(31, 9).Value().type, CellType::Empty);
}

TEST_F(BookTest, BadInputRaisesAndWritesNothing) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_THROW(ws.Cells(0, 1), ExcelError);
    EXPECT_THROW(ws.Cells(1048577, 1), ExcelError);
    EXPECT_THROW(ws.Cells(1, 16385), ExcelError);
    // The last cell of the sheet is valid; one row or one column further is refused, as above.
    EXPECT_NO_THROW(ws.Cells(1048576, 16384).SetValue(1.0));
    EXPECT_THROW(ws.Cells(1, 1).SetValue(inf), ExcelError);
    EXPECT_THROW(ws.Cells(1, 1).SetValue(std::nan("")), ExcelError);
    ValueTable wrong(2, 2);
    // Three rows of cells against two rows of table: sizes must match, and nothing is cut off or
    // padded.
    EXPECT_THROW(ws.Range(1, 1, 3, 2).SetValues(wrong), ExcelError);
    // The bad element comes second on purpose: a write that checked elements as it went would have
    // stored the 1 before it failed.
    ValueTable bad(2, 1);
    bad.SetNumber(0, 0, 1);
    bad.SetNumber(1, 0, inf);
    EXPECT_THROW(ws.Range(1, 1, 2, 1).SetValues(bad), ExcelError);
    // A1 is still empty after the two refused single values and after the refused table, whose
    // first element was a valid number for this very cell.
    EXPECT_EQ(ws.Cells(1, 1).Value().type, CellType::Empty);
    // One character more than the 32767 a cell can hold.
    EXPECT_THROW(ws.Cells(1, 1).SetValue(std::string(32768, 'x')), ExcelError);
    EXPECT_THROW(ws.Columns(1).SetColumnWidth(256), ExcelError);
    Worksheet& other = wb.Worksheets().Add();
    // Both corners of a range must be on one sheet.
    EXPECT_THROW(ws.Range(ws.Cells(1, 1), other.Cells(2, 2)), ExcelError);
}

// ---- geometry ---------------------------------------------------------------------------

TEST(Geometry, ColumnPixelsAndFileWidths) {
    // From one character up, a width is 7 pixels a character plus 5 of padding: 18 gives 131.
    // Below one it is 12 pixels a character: 0.5 gives 6. The file width is the pixels divided by
    // 7, cut down to a multiple of 1/256: 64 / 7 = 9.1428..., which becomes 2340 / 256 = 9.140625.
    struct Case {
        double chars;
        int pixels;
        double fileWidth;
    };
    const Case cases[] = {{8.43, 64, 9.140625}, {18, 131, 18.7109375}, {10, 75, 10.7109375}, {6, 47, 6.7109375},
                          {12, 89, 12.7109375}, {1, 12, 1.7109375},    {0.5, 6, 0.85546875}, {0, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(ColumnPixels(c.chars), c.pixels) << c.chars;
        EXPECT_DOUBLE_EQ(FileColumnWidth(c.chars), c.fileWidth) << c.chars;
        // A width derived from pixels must lead back to the same pixels, or a column would change
        // size when its width is read and set again.
        EXPECT_EQ(ColumnPixels(CharsForPixels(c.pixels)), c.pixels) << c.pixels;
    }
}

TEST_F(BookTest, LeftTopAndWidthAreSumsInPoints) {
    ws.Columns(1).SetColumnWidth(18);
    ws.Columns(2).SetColumnWidth(10);
    ws.Columns(3).SetColumnWidth(6);
    EXPECT_DOUBLE_EQ(ws.Columns(1).Left(), 0);
    // Left is the sum of the columns before it, added up in pixels and turned into points at 0.75
    // each: 253 pixels are 189.75 points. An untouched column counts 64 pixels, or 48 points.
    EXPECT_DOUBLE_EQ(ws.Columns(4).Left(), (131 + 75 + 47) * 0.75);
    EXPECT_DOUBLE_EQ(ws.Columns(4).Width(), 48);
    EXPECT_DOUBLE_EQ(ws.Columns(6).Left(), (131 + 75 + 47 + 64 + 64) * 0.75);
    // Eight rows of the default 15 points lie above row 9. Making row 3 twice as high moves row 26
    // down by 15, from 375 to 390.
    EXPECT_DOUBLE_EQ(ws.Rows(9).Top(), 120);
    EXPECT_DOUBLE_EQ(ws.Rows(26).Top(), 375);
    ws.Rows(3).SetRowHeight(30);
    EXPECT_DOUBLE_EQ(ws.Rows(26).Top(), 390);
    EXPECT_DOUBLE_EQ(ws.Rows(3).Height(), 30);
}

TEST_F(BookTest, AutoFitTakesTheWidestDisplayedTextNow) {
    ws.Cells(2, 2).SetValue("run1.xml");
    ws.Cells(5, 2).SetValue("2009-07-03");
    // The format decides the width: the cell shows 03/July/2009, which is wider than the
    // 2009-07-03 that was typed. It must therefore be set before the fit.
    ws.Cells(5, 2).SetNumberFormat("dd/mmmm/yyyy");
    ws.Cells(6, 2).SetValue("3");
    ws.Cells(6, 2).SetNumberFormat("0.###");
    ws.Columns(2).AutoFit();
    const int expected = TextPixels("03/July/2009") + kAutoFitPaddingPixels;
    EXPECT_EQ(ColumnPixels(ws.Columns(2).ColumnWidth()), expected);
    // AutoFit measures once and stores a fixed width; it does not leave the column adjusting
    // itself.
    ws.Cells(9, 2).SetValue("a much longer text written after the fit");
    EXPECT_EQ(ColumnPixels(ws.Columns(2).ColumnWidth()), expected) << "later content does not change the width";
    ws.Columns(3).AutoFit();
    EXPECT_DOUBLE_EQ(ws.Columns(3).ColumnWidth(), kDefaultColumnWidth) << "an empty column gets the default width";
}

TEST(Geometry, TextWidthsComeFromTheFontTable) {
    EXPECT_EQ(TextPixels("0123456789"), 70) << "digits are 7 px wide";
    EXPECT_GT(TextPixels("W"), TextPixels("i"));
    // Characters outside the Latin script are measured per character, not per UTF-8 byte: two of
    // them at 15 pixels.
    EXPECT_EQ(TextPixels("測定"), 30);
}

// ---- sheets -----------------------------------------------------------------------------

TEST_F(BookTest, SheetsAreAddedRenamedMovedAndDeletedInOrder) {
    EXPECT_EQ(wb.Sheets().Count(), 1);
    EXPECT_EQ(ws.Name(), "Sheet1");
    ws.SetName("Raw Data");
    // The new sheet is placed relative to ws, which keeps its identity: references to sheets stay
    // usable while others are added or moved around them.
    Worksheet& report = wb.Sheets().Add(Placement::Before, ws);
    report.SetName("Report");
    Worksheet& markers = wb.Sheets().Add(Placement::After, ws);
    markers.SetName("Markers Details");
    auto names = [&] {
        std::string all;
        for (int i = 1; i <= wb.Sheets().Count(); ++i)
            all += wb.Sheets(i).Name() + "|";
        return all;
    };
    EXPECT_EQ(names(), "Report|Raw Data|Markers Details|");
    // The sheet added last is the active one, wherever it was placed.
    EXPECT_EQ(&wb.ActiveSheet(), &markers);
    EXPECT_EQ(&wb.Worksheets("raw data"), &ws) << "names are found without regard to case";
    markers.Move(Placement::Before, report);
    EXPECT_EQ(names(), "Markers Details|Report|Raw Data|");
    // Back to the end before it is deleted. The reference markers must not be used after the
    // deletion.
    markers.MoveAfter(ws);
    markers.Delete();
    EXPECT_EQ(names(), "Report|Raw Data|");
    EXPECT_THROW(wb.Worksheets("Markers Details"), ExcelError);
    EXPECT_THROW(wb.Sheets(3), ExcelError);
    // The second sheet is ws itself, so the fixture's reference must not be used from here on.
    wb.Sheets(2).Delete();
    EXPECT_THROW(wb.Sheets(1).Delete(), ExcelError) << "the last sheet stays";
}

TEST_F(BookTest, SheetNamesTheFormatForbidsAreRefused) {
    // This sheet has to exist first: it is what makes REPORT in the list below a taken name,
    // compared without regard to case.
    wb.Sheets().Add().SetName("Report");
    // The long name has 32 characters, one over the limit; the 31 of the name accepted further
    // down just fit. An apostrophe is refused at either end but allowed inside, as in "it's".
    for (const char* bad : {"", "abcdefghijklmnopqrstuvwxyz123456", "a[b", "a]b", "a:b", "a*b", "a?b", "a/b", "a\\b",
                            "'quoted", "quoted'", "History", "REPORT", "tab\there"})
        EXPECT_THROW(ws.SetName(bad), ExcelError) << bad;
    EXPECT_NO_THROW(ws.SetName("abcdefghijklmnopqrstuvwxyz12345"));
    EXPECT_NO_THROW(ws.SetName("測定シート"));
    EXPECT_NO_THROW(ws.SetName("it's"));
}

// A sheet prints portrait at 100 % until told otherwise; fitting turns the zoom off and a zoom
// turns fitting off again; out-of-range values leave the setup as it was.
TEST_F(BookTest, PageSetupScalesByZoomOrByPages) {
    PageSetup& setup = ws.PageSetup();
    EXPECT_EQ(setup.Orientation(), PageOrientation::Portrait);
    EXPECT_FALSE(setup.FitsToPages());
    EXPECT_EQ(setup.Zoom(), 100);
    setup.SetOrientation(PageOrientation::Landscape);
    // One page wide and as many pages tall as needed: 0 leaves that direction without a limit.
    setup.SetFitToPages(1, 0);
    EXPECT_TRUE(setup.FitsToPages());
    EXPECT_EQ(setup.Zoom(), 0);
    EXPECT_EQ(setup.FitToPagesWide(), 1);
    EXPECT_EQ(setup.FitToPagesTall(), 0);
    for (const auto& bad : {std::pair{-1, 1}, std::pair{1, 32768}})
        EXPECT_THROW(setup.SetFitToPages(bad.first, bad.second), ExcelError) << bad.first << "x" << bad.second;
    // 9 and 401 lie just outside the allowed 10 to 400. 0 is what Zoom() returns while fitting is
    // on, but it cannot be set, so a zoom read in that state cannot simply be written back.
    for (int bad : {9, 401, 0})
        EXPECT_THROW(setup.SetZoom(bad), ExcelError) << bad;
    // The refused calls left fitting on, with its page counts unchanged.
    EXPECT_TRUE(setup.FitsToPages());
    EXPECT_EQ(setup.FitToPagesTall(), 0);
    setup.SetZoom(75);
    EXPECT_FALSE(setup.FitsToPages());
    EXPECT_EQ(setup.Zoom(), 75);
    // Switching between fitting and zoom does not touch the orientation.
    EXPECT_EQ(setup.Orientation(), PageOrientation::Landscape);
}

TEST_F(BookTest, PageBreaksAreKeptOncePerRowInOrder) {
    HPageBreaks& breaks = ws.HPageBreaks();
    breaks.Add(ws.Cells(43, 1));
    // A range counts by its first row, here 26. It is added after 43 and still comes first in the
    // list.
    breaks.Add(ws.Range(26, 3, 30, 5));
    // The column plays no part: this is the same break before row 43 again, and it is not counted
    // twice.
    breaks.Add(ws.Cells(43, 10));
    EXPECT_EQ(breaks.Rows(), (std::vector<std::int32_t>{26, 43}));
    EXPECT_EQ(breaks.Count(), 2);
    EXPECT_THROW(breaks.Add(ws.Cells(1, 1)), ExcelError) << "row 1 has no row above it";
    EXPECT_EQ(breaks.Count(), 2);
}

// ---- application ------------------------------------------------------------------------

TEST(ApplicationTest, VersionSessionAndQuit) {
    EXPECT_EQ(Application().Version(), "16.0");
    EXPECT_EQ(Application(8).Version(), "8.0");
    ExcelSession session(11);
    // A session starts nothing by itself; the first call of Application() does.
    EXPECT_FALSE(session.IsRunning());
    Application& first = session.Application();
    EXPECT_EQ(first.Version(), "11.0");
    // Changed here so that the check on the second application can show that settings do not
    // outlive Quit.
    first.SetDisplayAlerts(false);
    first.SetStatusBar("Saving All");
    first.SetVisible(true);
    EXPECT_EQ(first.StatusBar(), "Saving All");
    first.Workbooks().Add();
    EXPECT_EQ(first.Workbooks().Count(), 1);
    // The caller owns this one. It has the session's version but shares no workbooks with the
    // session's own application.
    auto separate = session.NewApplication();
    EXPECT_NE(separate.get(), &first);
    EXPECT_EQ(separate->Version(), "11.0");
    EXPECT_EQ(separate->Workbooks().Count(), 0);
    // After Quit the reference first must not be used. The next call of Application() starts a new
    // one with no workbooks and the default settings.
    first.Quit();
    EXPECT_FALSE(session.IsRunning());
    Application& second = session.Application();
    EXPECT_EQ(second.Workbooks().Count(), 0);
    EXPECT_TRUE(second.DisplayAlerts());
    EXPECT_THROW(second.ActiveWorkbook(), ExcelError);
}

// ---- charts -----------------------------------------------------------------------------

class ChartTest : public BookTest {
protected:
    // Builds what the chart tests share: the sheet Report before Raw Data, ten points in F12:G21
    // with X from 0 to 90 and Y from 0 down to -13.5, and one chart without series placed on
    // Report.
    void SetUp() override {
        ws.SetName("Raw Data");
        report = &wb.Sheets().Add(Placement::Before, ws);
        report->SetName("Report");
        ValueTable t(10, 2);
        for (int i = 0; i < 10; ++i) {
            t.SetNumber(i, 0, i * 10.0);
            t.SetNumber(i, 1, -i * 1.5);
        }
        ws.Range(12, 6, 21, 7).SetValues(t);
        Chart& added = wb.Charts().Add();
        EXPECT_EQ(&wb.ActiveChart(), &added);
        added.SetChartType(75);
        // Location moves the chart and returns it in its new place; the tests hold on to that
        // result and not to the reference from before the move.
        chart = &added.Location(ChartLocation::AsObject, "Report");
    }
    // Pointers rather than references, since they can be set only once SetUp has made the sheet
    // and the chart.
    Worksheet* report = nullptr;
    Chart* chart = nullptr;
};

TEST_F(ChartTest, ChartsBecomeNumberedChartObjectsOfTheSheet) {
    EXPECT_EQ(wb.Sheets().Count(), 2) << "the chart sheet made by Add is gone after Location";
    ASSERT_EQ(report->ChartObjectCount(), 1);
    EXPECT_EQ(&report->ChartObjects(1).Chart(), chart);
    // The location may also be given as a plain number: 2 places the chart on a sheet, as AsObject
    // does.
    Chart& second = wb.Charts().Add().Location(2, "Report");
    EXPECT_EQ(&report->ChartObjects(2).Chart(), &second);
    EXPECT_THROW(report->ChartObjects(3), ExcelError);
    EXPECT_THROW(wb.Charts().Add().Location(ChartLocation::AsObject, "Nowhere"), ExcelError);
    EXPECT_THROW(chart->SetChartType(51), ExcelError);
    ChartObject& object = report->ChartObjects(1);
    object.SetLeft(213.75);
    object.SetTop(120);
    object.SetWidth(280);
    object.SetHeight(200);
    EXPECT_DOUBLE_EQ(object.Left(), 213.75);
    // The chart has no size of its own here: it reports that of the object that holds it.
    EXPECT_DOUBLE_EQ(chart->Width(), 280);
    // Another sheet is made active first, so that the active chart can only come from activating
    // the object. Activating a sheet afterwards leaves no chart active.
    ws.Activate();
    object.Activate();
    EXPECT_EQ(&wb.ActiveChart(), chart);
    report->Activate();
    EXPECT_FALSE(wb.HasActiveChart());
}

TEST_F(ChartTest, SeriesPointsAndAxesReadBack) {
    for (int i = 0; i < 4; ++i)
        chart->SeriesCollection().NewSeries();
    Series& s = chart->SeriesCollection(1);
    s.SetName("Trace 1");
    // Rows 12 to 22 are eleven cells, one more than the data has. The blank last cell still counts
    // as a point, and that is the point formatted below.
    s.SetXValues(ws.Range(ws.Cells(12, 6), ws.Cells(22, 6)));
    s.SetValues(ws.Range(ws.Cells(12, 7), ws.Cells(22, 7)));
    s.Border().SetColor(Rgb(0, 0, 255));
    s.Border().SetWeight(-4138);
    EXPECT_EQ(s.Border().Weight(), BorderWeight::Medium);
    EXPECT_THROW(s.Border().SetWeight(3), ExcelError);
    EXPECT_EQ(s.PointCount(), 11);
    Point& p = s.Points(11);
    p.SetMarkerForegroundColor(Rgb(0, 255, 255));
    p.SetMarkerBackgroundColorIndex(-4142);
    p.SetMarkerSize(6);
    p.SetMarkerStyle(5);
    // A label has to be switched on before it can be reached; asking for it earlier raises instead
    // of creating one.
    EXPECT_THROW(p.DataLabel(), ExcelError);
    p.SetHasDataLabel(true);
    p.DataLabel().SetText("R");
    EXPECT_EQ(s.Points(11).MarkerBackground(), Point::Fill::None);
    EXPECT_EQ(s.Points(11).MarkerStyle(), MarkerStyle::Star);
    EXPECT_THROW(s.Points(12), ExcelError);
    EXPECT_THROW(s.Points(0), ExcelError);
    EXPECT_THROW(p.SetMarkerSize(1), ExcelError);
    EXPECT_THROW(chart->SeriesCollection(5), ExcelError);
    // Surplus series go, keeping the first two.
    while (chart->SeriesCollection().Count() > 2)
        chart->SeriesCollection(3).Delete();
    // Deleting index 3 repeatedly works because later series move down into its place. The
    // reference s is to the first series, which stays, so it remains valid below.
    EXPECT_EQ(chart->SeriesCollection().Count(), 2);
    EXPECT_EQ(chart->SeriesCollection(1).Name(), "Trace 1");

    // Removes labels across the whole chart, including the one switched on for a single point
    // above.
    chart->ApplyDataLabels(DataLabelsType::None);
    EXPECT_FALSE(s.Points(11).HasDataLabel());

    Axis& x = chart->Axes(1, 1);
    EXPECT_EQ(x.MinimumScale(), 0) << "automatic bounds come from the data";
    // The automatic bound is the largest X itself, 90, not a rounded value such as 100.
    EXPECT_EQ(x.MaximumScale(), 90);
    // The bound is fixed at this moment. The X values are then cut down to 0 and 10, for which an
    // automatic maximum would have dropped to 10.
    x.SetMaximumScaleIsAuto(false);
    s.SetXValues(ws.Range(12, 6, 13, 6));
    EXPECT_EQ(x.MaximumScale(), 90) << "turning IsAuto off keeps the bound read then";
    x.SetMinimumScale(10);
    x.SetMaximumScale(1000);
    EXPECT_EQ(x.MinimumScale(), 10);
    // Giving a crossing value also changes the kind of crossing to custom.
    x.SetCrossesAt(x.MinimumScale());
    EXPECT_EQ(x.Crosses(), AxisCrosses::Custom);
    Axis& y = chart->Axes(AxisType::Value);
    y.SetMinimumScale(-100);
    y.SetMaximumScale(0);
    EXPECT_EQ(y.MaximumScale() - y.MinimumScale(), 100);
    y.SetMinorUnitIsAuto(true);
    EXPECT_TRUE(y.MinorUnitIsAuto());
    EXPECT_THROW(chart->Axes(AxisType::Value, AxisGroup::Secondary), ExcelError);
    // As with data labels, a title or gridlines that the axis does not have cannot be reached.
    EXPECT_THROW(y.AxisTitle(), ExcelError);
    EXPECT_THROW(y.MajorGridlines(), ExcelError);
    EXPECT_THROW(x.SetMinimumScale(std::nan("")), ExcelError);
    EXPECT_THROW(s.SetValues(ws.Range(1, 1, 2, 2)), ExcelError) << "series data is one row or column";
}

// Numeric constants are taken when they are one of the named values and refused, naming
// the property and the value, when they are not.
TEST_F(ChartTest, AChartHoldsAtMost255Series) {
    // Fills the chart exactly to the limit; the next series is refused and the count stays where
    // it was.
    for (int i = 0; i < kMaxSeriesPerChart; ++i)
        chart->SeriesCollection().NewSeries();
    EXPECT_THROW(chart->SeriesCollection().NewSeries(), ExcelError);
    EXPECT_EQ(chart->SeriesCollection().Count(), 255);
}

TEST_F(ChartTest, NumericConstantsAreCheckedAgainstTheirNamedValues) {
    Axis& x = chart->Axes(1, 1);
    x.SetMinorTickMark(-4142);
    x.SetTickLabelPosition(-4134);
    chart->SetChartType(-4169);
    EXPECT_EQ(x.MinorTickMark(), TickMark::None);
    EXPECT_EQ(x.TickLabelPosition(), TickLabelPosition::Low);
    EXPECT_EQ(chart->ChartType(), ChartType::XYScatter);
    // The lambdas run only in the loop below, and x is captured by reference, so both have to stay
    // in this scope.
    const std::pair<std::function<void()>, const char*> refused[] = {
        {[&] { x.SetMinorTickMark(7); }, "tick mark 7 is not -4142, 2, 3 or 4"},
        {[&] { chart->Axes(3, 1); }, "axis type 3 is not 1 or 2"},
        {[&] { chart->Location(0, "Report"); }, "chart location 0 is not 1 or 2"},
        {[&] { chart->Shapes().AddShape(2, 0, 0, 1, 1); }, "auto shape type 2 is not supported"},
    };
    for (const auto& [call, message] : refused) {
        // Written out by hand because EXPECT_THROW would check only the type, and here the wording
        // of the message matters too.
        try {
            call();
            ADD_FAILURE() << "accepted: " << message;
        } catch (const ExcelError& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
    // The refused shape was not added halfway.
    EXPECT_EQ(chart->Shapes().Count(), 0);
}

TEST_F(ChartTest, PlotAreaInsideGeometryIsInChartPoints) {
    // The size is set first, because the plot area is measured against it: left edge, inside width
    // and right margin must add up to these 280 points.
    report->ChartObjects(1).SetWidth(280);
    report->ChartObjects(1).SetHeight(200);
    PlotArea& area = chart->PlotArea();
    const double left = area.InsideLeft();
    EXPECT_GT(left, 0);
    EXPECT_DOUBLE_EQ(area.InsideLeft() + area.InsideWidth() + area.RightMargin(), 280);
    area.SetInsideLeft(50);
    area.SetInsideWidth(200);
    // Setting the width afterwards has not shifted the left edge.
    EXPECT_DOUBLE_EQ(area.InsideLeft(), 50);
    EXPECT_DOUBLE_EQ(area.InsideWidth(), 200);
}

TEST_F(ChartTest, DuplicateIsADeepCopyThatMovesToAChartSheet) {
    Series& s = chart->SeriesCollection().NewSeries();
    s.SetValues(ws.Range(12, 7, 21, 7));
    s.Points(3).SetMarkerStyle(MarkerStyle::Diamond);
    chart->Shapes().AddShape(AutoShapeType::Sun, 10, 10, 4, 4);
    // Made after the series, the point's marker and the shape, so that all three have to be copied
    // along.
    ChartObject& copy = report->ChartObjects(1).Duplicate();
    EXPECT_EQ(report->ChartObjectCount(), 2);
    // Moving the copy to a chart sheet of its own removes its object from Report, which is back to
    // one.
    Chart& moved = copy.Chart().Location(ChartLocation::NewSheet, "Screen1");
    EXPECT_EQ(report->ChartObjectCount(), 1);
    EXPECT_EQ(moved.Sheet(), &wb.Sheets("Screen1"));
    EXPECT_EQ(&wb.ActiveChart(), &moved);
    EXPECT_THROW(wb.ActiveWorksheet(), ExcelError) << "a chart sheet is active";
    // Changes on the moved chart must not reach the original: its point 3 stays a diamond and it
    // keeps one shape, while the copy has the sun it inherited plus the new label.
    moved.SeriesCollection(1).Points(3).SetMarkerStyle(MarkerStyle::Star);
    moved.Shapes().AddLabel(TextOrientation::Vertical, 0, 0, 60, 60);
    EXPECT_EQ(chart->SeriesCollection(1).Points(3).MarkerStyle(), MarkerStyle::Diamond) << "the copy is independent";
    EXPECT_EQ(chart->Shapes().Count(), 1);
    EXPECT_EQ(moved.Shapes().Count(), 2);
    wb.Sheets("Screen1").MoveAfter(*report);
    EXPECT_EQ(wb.Sheets(2).Name(), "Screen1");
    // The name differs from Screen1 only in letter case, which does not make it free.
    EXPECT_THROW(report->ChartObjects(1).Duplicate().Chart().Location(ChartLocation::NewSheet, "screen1"), ExcelError)
        << "a taken name";
}

TEST_F(ChartTest, ShapesKeepWhatTheyAreGiven) {
    Shape& box = report->Shapes().AddTextbox(TextOrientation::Horizontal, 335, 285, 35, 20);
    // A number is written in its shortest form, without a decimal point it does not need: 1000.0
    // becomes "1000".
    box.SetText(1000.0);
    EXPECT_EQ(box.Text(), "1000");
    box.SetText(0.5);
    EXPECT_EQ(box.Text(), "0.5");
    box.Fill().SetSchemeColor(9);
    EXPECT_EQ(box.Fill().ForeColor(), Rgb(255, 255, 255));
    EXPECT_THROW(box.Fill().SetSchemeColor(7), ExcelError);
    // Transparency is a share, so anything above 1 is refused.
    EXPECT_THROW(box.Fill().SetTransparency(1.5), ExcelError);
    EXPECT_THROW(box.Font().SetSize(0), ExcelError);
    EXPECT_THROW(chart->Shapes().AddShape(99, 0, 0, 1, 1), ExcelError);
    EXPECT_EQ(report->Shapes().Item(1).Name(), "TextBox 1");
    EXPECT_THROW(report->Shapes().Item(2), ExcelError);
}

} // namespace
} // namespace vantrel::excel
