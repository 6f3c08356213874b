/*
 * Checks how a new workbook becomes the report's three sheets and how a chart is added per screen.
 * The CreateResultSheets tests run on NewBook, whose workbook has not been laid out yet, and look
 * at sheet names and order, column widths, page setup and the saved file. The PrepareScreenChart
 * tests use the harness's ready workbook and follow the chart number kept in each screen's record,
 * the returned X range and the columns set on "Raw Data".
 */
#include "report/result_sheets.h"

#include "reader/reader_errors.h"
#include "report_checks.h"
#include "support/report_harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// A report context over a new workbook (one sheet, or more when asked), as the run hands it over.
struct NewBook : testing::ReportHarness {
    // The member initializers have run by the time this body does, so book exists when the extra
    // sheets are added to it.
    explicit NewBook(int extraSheets = 0) {
        for (int i = 0; i < extraSheets; ++i)
            book.Sheets().Add();
    }
    // A second workbook next to the harness's own. It has to be declared before bookContext,
    // because members are initialized in order of declaration and the context is built from it.
    excel::Workbook& book = excel.Workbooks().Add();
    ReportContext bookContext{excel, book, reader, settings, screens, port};
    fs::path Target(const char* name) { return programDir.path() / name; }
};

// Starting from one sheet, the call has to add the missing ones; starting from three, it has to
// reuse or replace them. Both end with the same three names in the same order.
TEST(CreateResultSheets, ShapesAnyNewWorkbookIntoTheThreeSheets) {
    for (int extra : {0, 2}) {
        SCOPED_TRACE(extra);
        NewBook b(extra);
        CreateResultSheets(b.bookContext, b.Target("out.xlsx").string());
        ASSERT_EQ(b.book.Sheets().Count(), 3);
        EXPECT_EQ(b.book.Sheets(1).Name(), "Report");
        EXPECT_EQ(b.book.Sheets(2).Name(), "Raw Data");
        EXPECT_EQ(b.book.Sheets(3).Name(), "Markers Details");
        EXPECT_EQ(b.book.ActiveSheet().Name(), "Markers Details");
        EXPECT_TRUE(b.excel.Visible());
        EXPECT_TRUE(b.excel.DisplayAlerts());
        EXPECT_EQ(b.excel.StatusBar(), "Creating/formatting the various result sheets");
        EXPECT_TRUE(fs::exists(b.Target("out.xlsx")));
        EXPECT_EQ(b.book.FullName(), b.Target("out.xlsx"));
    }
}

TEST(CreateResultSheets, SetsTheColumnLayoutOfEachSheet) {
    NewBook b;
    CreateResultSheets(b.bookContext, b.Target("out.xlsx").string());
    struct Case {
        const char* sheet;
        int column;
        double width;
        bool italic;
    } cases[] = {
        {"Raw Data", 1, 18, true},  {"Raw Data", 2, 10, false},        {"Raw Data", 3, 6, false},
        {"Raw Data", 4, 18, false}, {"Report", 1, 18, true},           {"Report", 2, 10, false},
        {"Report", 3, 6, false},    {"Markers Details", 1, 10, false}, {"Markers Details", 6, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sheet) + " column " + std::to_string(c.column));
        excel::Worksheet& sheet = b.book.Worksheets(c.sheet);
        EXPECT_DOUBLE_EQ(sheet.Columns(c.column).ColumnWidth(), c.width);
        // Row 40 stands for any row of the column, to show that the italic belongs to the whole
        // column and not just to written cells.
        EXPECT_EQ(sheet.Cells(40, c.column).Font().Italic(), c.italic);
    }
    // Only the listed columns are set: the default width stays beyond them.
    EXPECT_EQ(b.book.Worksheets("Report").Columns(4).ColumnWidth(),
              b.book.Worksheets("Markers Details").Columns(7).ColumnWidth());
}

TEST(CreateResultSheets, EverySheetPrintsOnePageWide) {
    NewBook b;
    CreateResultSheets(b.bookContext, b.Target("out.xlsx").string());
    for (const auto& [name, orientation] : {std::pair{"Report", excel::PageOrientation::Landscape},
                                            std::pair{"Raw Data", excel::PageOrientation::Portrait},
                                            std::pair{"Markers Details", excel::PageOrientation::Portrait}}) {
        SCOPED_TRACE(name);
        const excel::PageSetup& setup = b.book.Worksheets(name).PageSetup();
        EXPECT_EQ(setup.Orientation(), orientation);
        EXPECT_TRUE(setup.FitsToPages());
        EXPECT_EQ(setup.FitToPagesWide(), 1);
        EXPECT_EQ(setup.FitToPagesTall(), 0) << "as many pages down as the content needs";
    }
}

TEST(CreateResultSheets, ReplacesAnExistingFileSilently) {
    NewBook b;
    // The temporary stream closes at the end of this statement, so the old file is complete on
    // disk before the workbook is saved over it.
    std::ofstream(b.Target("out.xlsx")) << "old content";
    CreateResultSheets(b.bookContext, b.Target("out.xlsx").string());
    // The old text is 11 bytes long, so a size above 100 means that the workbook took its place.
    EXPECT_GT(fs::file_size(b.Target("out.xlsx")), 100u);
    // No call reached the frontend, so nothing was asked or reported about the existing file.
    EXPECT_TRUE(b.frontend.calls.empty());
}

TEST(PrepareScreenChart, AddsAnEmbeddedChartPerScreenInCreationOrder) {
    testing::ReportHarness h;
    excel::Worksheet& report = h.Sheet("Report");
    // Screen 0 has no traces: the chart of screen 1 is the first chart object.
    const excel::Range x1 = PrepareScreenChart(h.context, 1, 1019, 2020);
    // The start rows 1019 and 2026 are 1007 apart, which is 1001 points plus the 6 other rows of a
    // block.
    const excel::Range x2 = PrepareScreenChart(h.context, 2, 2026, 3027);

    ASSERT_EQ(report.ChartObjectCount(), 2);
    // Chart numbers count from 1 in order of creation, and 0 marks a screen without a chart. The
    // number can therefore differ from both the screen's index and its place in the report.
    EXPECT_EQ(h.screens[0].chartNumber, 0);
    EXPECT_EQ(h.screens[1].chartNumber, 1);
    EXPECT_EQ(h.screens[2].chartNumber, 2);
    EXPECT_EQ(report.ChartObjects(1).Chart().ChartType(), excel::ChartType::XYScatterLinesNoMarkers);
    EXPECT_EQ(h.workbook.Charts().Count(), 0) << "the chart moves off its chart sheet";
    EXPECT_EQ(h.workbook.Sheets().Count(), 3);
    // The chart made last stays the active one, so code that works through ActiveChart reaches the
    // screen just prepared.
    EXPECT_EQ(&h.workbook.ActiveChart(), &report.ChartObjects(2).Chart());

    // The returned range is the X column F on Raw Data, between the two rows passed in.
    EXPECT_EQ(&x1.Parent(), &h.Sheet("Raw Data"));
    EXPECT_EQ(x1.Address(), "$F$1019:$F$2020");
    EXPECT_EQ(x2.Address(), "$F$2026:$F$3027");
    excel::Worksheet& raw = h.Sheet("Raw Data");
    // Columns E to G hold the X block; H is narrowed to a thin gap before the first trace.
    for (int column : {5, 6, 7})
        EXPECT_DOUBLE_EQ(raw.Columns(column).ColumnWidth(), 12);
    EXPECT_DOUBLE_EQ(raw.Columns(8).ColumnWidth(), 1);
}

// Screens are numbered 0 to 2, so 3 is the first one refused. The chart count of 0 shows that the
// refusal comes before anything is left on the sheet.
TEST(PrepareScreenChart, RefusesAScreenBeyondTheThird) {
    testing::ReportHarness h;
    EXPECT_THROW(PrepareScreenChart(h.context, 3, 12, 20), ScreenOutOfRange);
    EXPECT_EQ(h.Sheet("Report").ChartObjectCount(), 0);
}

} // namespace
} // namespace vantrel
