/*
 * Converts generated sources through ChartBench and examines the resulting workbook: which chart
 * sheets stand among the worksheets, and what is drawn on them and on the charts of "Report". Most
 * tests build SourceScreen values, turn them into a source with SourceXml, convert it and read the
 * book back through small helpers for sheet order, chart lookup and shape positions. Settings are
 * put on the bench before Convert runs. One test calls MarkReferencePoint directly on a prepared
 * chart instead.
 */
#include "chart_bench.h"

#include "charts/graph_sheets.h"
#include "reader/reader_errors.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using testing::ChartBench;
using testing::PeakTrace;
using testing::SourceMarker;
using testing::SourceScreen;
using testing::SourceXml;
using testing::SweptScreen;

constexpr int kPoints = 11;

SourceScreen ScreenWithTraces(int traces) {
    SourceScreen screen = SweptScreen(1e6, 11e6);
    // The third argument is 2, 5 and 8 for three traces, so the traces of one screen differ.
    for (int t = 0; t < traces; ++t)
        screen.traces.push_back(PeakTrace(kPoints, -90, 2 + 3 * t));
    return screen;
}

std::vector<std::string> SheetOrder(excel::Workbook& workbook) {
    std::vector<std::string> names;
    // Sheets counts from 1 and takes in chart sheets as well as worksheets.
    for (int i = 1; i <= workbook.Sheets().Count(); ++i)
        names.push_back(workbook.Sheets(i).Name());
    return names;
}

excel::Chart& ChartSheetChart(ChartBench& bench, std::string_view name) {
    // The cast is to a reference, so a worksheet under this name throws std::bad_cast and fails
    // the test. The chart belongs to the bench's workbook and must not be used after the bench is
    // gone.
    return dynamic_cast<excel::ChartSheet&>(bench.workbook.Sheets(name)).Chart();
}

TEST(CopyGraphsToSheets, OneChartSheetPerScreenWithTracesInScreenOrder) {
    struct Case {
        std::vector<int> traces;
        std::vector<std::string> order;
    };
    // A chart sheet keeps its screen's number when an earlier screen has no traces: {0, 2, 1}
    // gives Screen2 and Screen3, not Screen1 and Screen2.
    const Case cases[] = {
        {{1, 2, 3}, {"Report", "Screen1", "Screen2", "Screen3", "Raw Data", "Markers Details"}},
        {{0, 2, 1}, {"Report", "Screen2", "Screen3", "Raw Data", "Markers Details"}},
        {{2, 0, 1}, {"Report", "Screen1", "Screen3", "Raw Data", "Markers Details"}},
        {{0, 0, 0}, {"Report", "Raw Data", "Markers Details"}},
    };
    for (const Case& c : cases) {
        ChartBench bench(11);
        std::vector<SourceScreen> screens;
        for (int traces : c.traces)
            screens.push_back(ScreenWithTraces(traces));
        bench.Convert(SourceXml(kPoints, screens));
        EXPECT_EQ(SheetOrder(bench.workbook), c.order);
        for (int s = 0; s < 3; ++s) {
            if (c.traces[static_cast<std::size_t>(s)] == 0)
                continue;
            const excel::Chart& copy = ChartSheetChart(bench, "Screen" + std::to_string(s + 1));
            EXPECT_EQ(copy.ChartTitle().Text(), "Screen " + std::to_string(s + 1) + " Traces");
            EXPECT_EQ(copy.SeriesCollection().Count(), c.traces[static_cast<std::size_t>(s)]);
        }
        // The charts on "Report" stay where they are.
        int charts = 0;
        for (int traces : c.traces)
            charts += traces > 0;
        EXPECT_EQ(bench.Sheet("Report").ChartObjectCount(), charts);
        EXPECT_TRUE(bench.excel.DisplayAlerts());
    }
}

TEST(CopyGraphsToSheets, NoChartSheetsForAnEngineOf12OrLater) {
    ChartBench bench(12);
    bench.Convert(SourceXml(kPoints, {ScreenWithTraces(1)}));
    EXPECT_EQ(SheetOrder(bench.workbook), (std::vector<std::string>{"Report", "Raw Data", "Markers Details"}));
}

// The shapes of a chart as "kind@left,top" texts ("sun@46,93", "R@48,93").
std::vector<std::string> Marks(const excel::Chart& chart) {
    std::vector<std::string> out;
    for (const auto& shape : chart.Shapes().All()) {
        // Whatever is not a label is written as a sun, so the shape's real type needs its own
        // check. The casts below drop fractions, so positions are compared in whole units.
        const std::string kind = shape->Kind() == excel::ShapeKind::Label ? shape->Text() : "sun";
        out.push_back(kind + "@" + std::to_string(static_cast<int>(shape->Left())) + "," +
                      std::to_string(static_cast<int>(shape->Top())));
    }
    return out;
}

TEST(CopyGraphsToSheets, FixedDeltaReferenceIsMarkedOnBothCharts) {
    // A mark sits at point / (points - 1) of the plot width. Point 5 of 11 on the Report chart is
    // at 48 + 216 * 5 / 10 = 156; the sun, 4 wide, starts 2 further left at 154 and the R label at
    // 156. Half way down is 30 + 65 = 95, and both tops are 2 above that, at 93.
    struct Case {
        bool delta, fixed;
        int point;
        std::vector<std::string> onReport;
        std::vector<std::string> onSheet;
    };
    // Report chart: plot area 48 + 216 wide, 30 + 130 high; chart sheet: 48 + 669 wide, 30 + 409
    // high. The level axis runs from -100 to 0, so -50 dBm is half way down (234.5 rounds to 234).
    const Case cases[] = {
        {true, true, 0, {"sun@46,93", "R@48,93"}, {"sun@46,232", "R@48,232"}},
        {true, true, 10, {"sun@262,93", "R@264,93"}, {"sun@715,232", "R@717,232"}},
        {true, true, 5, {"sun@154,93", "R@156,93"}, {"sun@380,232", "R@382,232"}},
        {true, false, 5, {}, {}},
        {false, true, 5, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "delta " << c.delta << " fixed " << c.fixed << " point " << c.point);
        ChartBench bench(11);
        SourceScreen screen = ScreenWithTraces(1);
        testing::SetMarkerMode(screen, 2, c.delta, c.fixed, 1);
        // The marks must follow marker 1, the reference of marker 2. Placed by marker 2's point 7
        // and level -60, the Report sun would be at 197,106 instead.
        screen.markers = {SourceMarker{1, "A", c.point, -50}, SourceMarker{2, "A", 7, -60}};
        bench.Convert(SourceXml(kPoints, {screen}));
        EXPECT_EQ(Marks(bench.ChartOf(0)), c.onReport);
        EXPECT_EQ(Marks(ChartSheetChart(bench, "Screen1")), c.onSheet);
        for (const auto& shape : bench.ChartOf(0).Shapes().All()) {
            EXPECT_DOUBLE_EQ(shape->Width(), shape->Kind() == excel::ShapeKind::Label ? 60 : 4);
            if (shape->Kind() == excel::ShapeKind::AutoShape)
                EXPECT_EQ(shape->AutoShapeType(), excel::AutoShapeType::Sun);
            else
                EXPECT_EQ(shape->Orientation(), excel::TextOrientation::Vertical);
        }
    }
}

TEST(CopyGraphsToSheets, EachScreenIsMarkedByItsOwnMarkerSettings) {
    // Both screens carry the same markers and differ only in the delta flag, which is tried on
    // each screen in turn. Settings carried over from the other screen, earlier or later, would
    // put marks on the wrong chart.
    for (int fixedScreen : {0, 1}) {
        ChartBench bench(11);
        std::vector<SourceScreen> screens;
        for (int s = 0; s < 2; ++s) {
            SourceScreen screen = ScreenWithTraces(1);
            testing::SetMarkerMode(screen, 2, s == fixedScreen, true, 1);
            screen.markers = {SourceMarker{1, "A", 5, -50}, SourceMarker{2, "A", 7, -60}};
            screens.push_back(screen);
        }
        bench.Convert(SourceXml(kPoints, screens));
        for (int s = 0; s < 2; ++s) {
            const std::size_t marks = s == fixedScreen ? 2 : 0;
            EXPECT_EQ(Marks(bench.ChartOf(s)).size(), marks) << "fixed on screen " << fixedScreen + 1;
            EXPECT_EQ(Marks(ChartSheetChart(bench, "Screen" + std::to_string(s + 1))).size(), marks);
        }
    }
}

TEST(MarkReferencePoint, OnePointPerTraceIsAClearError) {
    ChartBench bench;
    bench.PrepareChart(0);
    // The count is cut to 1 after the chart is prepared, so only the marking sees it. The divisor
    // for a point's place, the number of points less one, is then zero, and this must surface as
    // an ArithmeticError.
    bench.counts.pointsPerTrace = 1;
    MarkerInfo marker;
    EXPECT_THROW(MarkReferencePoint(bench.ChartOf(0), marker, bench.counts), ArithmeticError);
}

// A logarithmic X axis from -50 Hz: without the floor it cannot be drawn from the X values.
SourceScreen LogAxisBelowZero(int traces) {
    SourceScreen screen = SweptScreen(-50, 3e6);
    screen.Set("HS", "LOG");
    for (int t = 0; t < traces; ++t)
        screen.traces.push_back(PeakTrace(kPoints, -90, 4));
    return screen;
}

TEST(CopyGraphsToSheets, LabelsTheEndsOfALogarithmicAxisDrawnLinearly) {
    ChartBench bench(11);
    bench.settings.LogAxisFloorOn = 0;
    bench.counts.screenCount = 2;
    // Screen 1 has no traces and so no chart sheet for its labels; screen 2 gets them.
    bench.Convert(SourceXml(kPoints, {LogAxisBelowZero(0), LogAxisBelowZero(2)}));
    // Drawing the axis linearly for this source must not leave the override switched on.
    EXPECT_EQ(bench.settings.XAxisLinearOverride, 0);
    EXPECT_EQ(SheetOrder(bench.workbook),
              (std::vector<std::string>{"Report", "Screen2", "Raw Data", "Markers Details"}));
    const excel::Chart& copy = ChartSheetChart(bench, "Screen2");
    ASSERT_EQ(copy.Shapes().Count(), 2);
    // The texts are the ends of the sweep in MHz: -50 Hz is -0.00005 and 3e6 Hz is 3. The left box
    // comes first in the shape list.
    const std::tuple<double, const char*> expected[] = {{28, "-0.00005"}, {680, "3"}};
    for (int i = 0; i < 2; ++i) {
        const excel::Shape& box = *copy.Shapes().All()[static_cast<std::size_t>(i)];
        EXPECT_EQ(box.Kind(), excel::ShapeKind::TextBox);
        EXPECT_DOUBLE_EQ(box.Left(), std::get<0>(expected[i]));
        EXPECT_DOUBLE_EQ(box.Top(), 425);
        EXPECT_DOUBLE_EQ(box.Width(), 44);
        EXPECT_DOUBLE_EQ(box.Height(), 24);
        EXPECT_EQ(box.Text(), std::get<1>(expected[i]));
        EXPECT_FALSE(box.AutoScaleFont());
        EXPECT_TRUE(box.Fill().Visible());
        EXPECT_EQ(box.Fill().ForeColor(), Rgb(255, 255, 255));
        EXPECT_DOUBLE_EQ(box.Font().Size(), 10);
    }
    // The Report chart was drawn from the substitute column, its X axis replaced by two labels.
    EXPECT_TRUE(bench.ChartOf(1).Axes(excel::AxisType::Category).IsDeleted());
    EXPECT_EQ(bench.Sheet("Report").Shapes().Count(), 2);
}

TEST(CopyGraphsToSheets, KeepsAnOverrideTheUserSet) {
    ChartBench bench(11);
    bench.settings.XAxisLinearOverride = 1;
    // This sweep starts above zero, so its values do not rule out a logarithmic axis as -50 Hz
    // does. The two boxes on the chart sheet therefore come from the override.
    SourceScreen screen = SweptScreen(100, 3e6);
    screen.Set("HS", "LOG");
    screen.traces.push_back(PeakTrace(kPoints, -90, 4));
    bench.Convert(SourceXml(kPoints, {screen}));
    EXPECT_EQ(bench.settings.XAxisLinearOverride, 1);
    EXPECT_EQ(ChartSheetChart(bench, "Screen1").Shapes().Count(), 2);
}

} // namespace
} // namespace vantrel
