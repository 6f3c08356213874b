/*
 * Writes the block of general file information at the top of a result sheet and checks its
 * heading, five rows below it, formats, fonts and column widths. The harness fills the file list
 * and the info record by hand and creates the result sheets first, so no source is read. Tests
 * change the info before the call, since the block takes its texts and its column B width at that
 * moment.
 */
#include "report/general_info_block.h"

#include "reader/records.h"
#include "report/result_sheets.h"
#include "report_checks.h"
#include "support/report_harness.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using testing::CellHolds;
using testing::Empty;
using testing::FormatOf;

struct GeneralInfoHarness : testing::ReportHarness {
    GeneralInfoHarness() {
        state.FileList[0] = {"/data/meas/run1.xml", "run1.xml"};
        state.FileCount = 1;
        // The date has no leading zeros, so the block has to parse it as year, month and day and
        // cannot rely on fixed positions.
        info = {"/data/meas/run1.xml", "TQ5620", "2009-7-3", "WLAN channel 7"};
        // The real sheets, so that column A is italic as the block expects it.
        CreateResultSheets(context, (programDir.path() / "out.xlsx").string());
    }
    GeneralInfo info;
};

TEST(GeneralInfoBlock, WritesTheSixRowsOnEachSheet) {
    GeneralInfoHarness h;
    WriteGeneralInfoBlock(h.context, h.info, "Report", "Measurement Report");
    WriteGeneralInfoBlock(h.context, h.info, "Raw Data", "Configuration and Traces");
    // The sheet written last is the active one afterwards, which matters to code that writes to
    // the active sheet.
    EXPECT_EQ(h.workbook.ActiveSheet().Name(), "Raw Data");

    const std::pair<const char*, std::string> sheets[] = {{"Report", "Measurement Report"},
                                                          {"Raw Data", "Configuration and Traces"}};
    for (const auto& [name, heading] : sheets) {
        SCOPED_TRACE(name);
        excel::Worksheet& sheet = h.Sheet(name);
        EXPECT_TRUE(CellHolds(sheet, 1, 1, heading));
        EXPECT_TRUE(sheet.Cells(1, 1).Font().Bold());
        struct Row {
            int row;
            std::string label;
            // Row 3 holds the full path in column A, with nothing beside it. The date is stored as
            // a day serial number, 39997, so that the cell format can lay it out.
            testing::Expected value;
            std::string format;
        } rows[] = {
            {2, "File name", std::string("run1.xml"), "0.###"},
            {3, "/data/meas/run1.xml", Empty{}, "0.###"},
            {4, "Instrument reference", std::string("TQ5620"), "0.###"},
            {5, "Date", 39997.0, "dd/mmmm/yyyy"}, // 3 July 2009
            {6, "Title", std::string("WLAN channel 7"), "0.###"},
        };
        for (const Row& r : rows) {
            EXPECT_TRUE(CellHolds(sheet, r.row, 1, r.label));
            EXPECT_TRUE(CellHolds(sheet, r.row, 2, r.value));
            EXPECT_EQ(FormatOf(sheet, r.row, 2), r.format) << "row " << r.row;
            // Column A is italic from the sheet's creation; the path in row 3 is the exception
            // among these rows.
            EXPECT_EQ(sheet.Cells(r.row, 1).Font().Italic(), r.row != 3) << "row " << r.row;
        }
        EXPECT_EQ(sheet.Cells(5, 2).Text(), "03/July/2009");
        EXPECT_DOUBLE_EQ(sheet.Columns(1).ColumnWidth(), 18);
    }
}

// A title is treated like text typed into a cell: "2.71828" is stored as the full number, and the
// format 0.### shows it as 2.718. An empty title leaves the cell empty.
TEST(GeneralInfoBlock, TitleTextIsTypedIn) {
    struct Case {
        std::string title;
        testing::Expected stored;
        std::string shown;
    } cases[] = {
        {"", Empty{}, ""},
        {"2.71828", 2.71828, "2.718"},
        {"Band 3 sweep", std::string("Band 3 sweep"), "Band 3 sweep"},
        // Only numbers and dates become values: a title that reads as a truth value stays text.
        {"TRUE", std::string("TRUE"), "TRUE"},
        {"false", std::string("false"), "false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        GeneralInfoHarness h;
        h.info.title = c.title;
        WriteGeneralInfoBlock(h.context, h.info, "Report", "Measurement Report");
        excel::Worksheet& sheet = h.Sheet("Report");
        EXPECT_TRUE(CellHolds(sheet, 6, 2, c.stored));
        EXPECT_EQ(sheet.Cells(6, 2).Text(), c.shown);
        // The format stays the same even when the title turns into a number.
        EXPECT_EQ(FormatOf(sheet, 6, 2), "0.###");
    }
}

TEST(GeneralInfoBlock, ColumnBFitsTheBlockAtTheTimeOfTheCall) {
    GeneralInfoHarness h;
    h.info.title = "A considerably longer title than the rest";
    WriteGeneralInfoBlock(h.context, h.info, "Report", "Measurement Report");
    excel::Worksheet& sheet = h.Sheet("Report");
    const double fitted = sheet.Columns(2).ColumnWidth();

    GeneralInfoHarness shortTitle;
    shortTitle.info.title = "T";
    WriteGeneralInfoBlock(shortTitle.context, shortTitle.info, "Report", "Measurement Report");
    // A second workbook with a one-letter title gives the comparison width; the longer title must
    // have made column B wider than that.
    EXPECT_GT(fitted, shortTitle.Sheet("Report").Columns(2).ColumnWidth());
    EXPECT_NE(fitted, 10);

    // Later, longer content does not widen it.
    sheet.Cells(20, 2).SetValue("an even longer text written after the block, much longer still");
    EXPECT_DOUBLE_EQ(sheet.Columns(2).ColumnWidth(), fitted);
}

} // namespace
} // namespace vantrel
