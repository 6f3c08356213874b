/*
 * Checks how AddTraceSeries turns the columns of "Raw Data" into chart series: the range each
 * trace plots, its name, colour and line weight, and the column widths and status texts it leaves
 * behind. No source is converted here; the bench prepares a chart for a screen and the series are
 * added to it directly. The X range from that preparation is handed from trace to trace, and the
 * screen's entry in the bench decides where the series start. Two small mappings, line weight and
 * trace colour, are tested on their own first.
 */
#include "chart_bench.h"

#include "charts/trace_series.h"
#include "excel/constants.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using testing::ChartBench;

// The values are Excel's border weights, where -4138 is medium. The list has indices 0 to 3; an
// index outside it, such as 7 or -1, gives 2, the same thin line as index 1.
TEST(SeriesBorderWeight, FollowsTheLineWeightList) {
    const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 1}, {1, 2}, {2, -4138}, {3, 4}, {7, 2}, {-1, 2}};
    for (const auto& [index, weight] : cases)
        EXPECT_EQ(SeriesBorderWeight(index), weight) << "index " << index;
}

// Five colours serve the first five traces, and later ones fall back to A instead of starting the
// cycle again: trace 6 is expected to be 11, where a cycle would give B's 12.
TEST(TraceColour, ByTheTracesLetter) {
    AppSettings settings;
    settings.TraceColorA = 11;
    settings.TraceColorB = 12;
    settings.TraceColorC = 13;
    settings.TraceColorM = 14;
    settings.TraceColorO = 15;
    const Colour expected[] = {11, 12, 13, 14, 15, 11, 11};
    for (int t = 0; t < 7; ++t)
        EXPECT_EQ(TraceColour(settings, t), expected[t]) << "trace " << t;
}

// Column letters of a series range, e.g. "$I$12:$I$23" -> "I".
std::string ColumnOf(const excel::SheetRangeRef& ref) {
    std::string letters;
    // Column letters have no zero digit, hence the 1 taken off before each division. For column
    // 29, 28 % 26 = 2 gives C and 28 / 26 = 1 gives A in front of it, so "AC"; column 26 stays a
    // single Z.
    for (int c = ref.firstColumn; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters;
}

// Adds traceCount series to screen s's chart, as the pipeline does for one screen.
excel::Range AddTraces(ChartBench& bench, const ScreenConfig& config, int s, int traceCount) {
    // One range object serves the whole loop because AddTraceSeries may replace it, and the traces
    // after the first rely on the replacement. The caller gets the range as the last trace left
    // it.
    excel::Range xRange = bench.PrepareChart(s);
    for (int t = 0; t < traceCount; ++t)
        AddTraceSeries(bench.context, config, t, xRange, bench.FirstRow(s), bench.LastRow(s), s);
    return xRange;
}

TEST(AddTraceSeries, NamesColoursAndPlottedColumnsOfEachTrace) {
    struct Case {
        const char* name;
        AxisScale logScale;
        std::int32_t unitCode;
        std::vector<std::string> columns;
    };
    // Traces lie four columns apart, so the first columns are I, M and Q. A logarithmic level
    // scale moves one column to the right for unit codes 0 and 4, but stays on the first column
    // for 5 and 6.
    const Case cases[] = {
        {"linear dBm", AxisScale::Linear, 0, {"I", "M", "Q"}},
        {"log dBm plots the level as read", AxisScale::Logarithmic, 0, {"J", "N", "R"}},
        {"log dBpW", AxisScale::Logarithmic, 4, {"J", "N", "R"}},
        {"log Watts plots display units", AxisScale::Logarithmic, 5, {"I", "M", "Q"}},
        {"log Volts plots display units", AxisScale::Logarithmic, 6, {"I", "M", "Q"}},
    };
    for (const Case& c : cases) {
        ChartBench bench;
        ScreenConfig config;
        config.logScale = c.logScale;
        config.unitCode = c.unitCode;
        AddTraces(bench, config, 0, 3);
        ASSERT_EQ(bench.ChartOf(0).SeriesCollection().Count(), 3) << c.name;
        const Colour colours[] = {bench.settings.TraceColorA, bench.settings.TraceColorB, bench.settings.TraceColorC};
        for (int t = 0; t < 3; ++t) {
            const excel::Series& series = bench.ChartOf(0).SeriesCollection(t + 1);
            EXPECT_EQ(series.Name(), "Trace " + std::to_string(t + 1)) << c.name;
            EXPECT_EQ(ColumnOf(series.Values()), c.columns[static_cast<std::size_t>(t)]) << c.name;
            EXPECT_EQ(series.Values().firstRow, 12) << c.name;
            EXPECT_EQ(series.Values().lastRow, 23) << c.name;
            EXPECT_EQ(ColumnOf(series.XValues()), "F") << c.name;
            EXPECT_EQ(series.Border().Color(), colours[t]) << c.name;
            EXPECT_EQ(series.Border().Weight(), excel::BorderWeight::Thin) << c.name;
        }
    }
}

TEST(AddTraceSeries, WidensTheTraceColumnsAndShowsItsStatus) {
    ChartBench bench;
    bench.settings.LineWeightIndex = 2;
    AddTraces(bench, ScreenConfig{}, 0, 6);
    excel::Series& sixth = bench.ChartOf(0).SeriesCollection(6);
    excel::Worksheet& raw = bench.Sheet("Raw Data");
    // The sixth trace owns AC to AF and is drawn in trace A's colour.
    EXPECT_EQ(ColumnOf(sixth.Values()), "AC");
    EXPECT_EQ(sixth.Border().Color(), bench.settings.TraceColorA);
    EXPECT_EQ(sixth.Border().Weight(), excel::BorderWeight::Medium);
    for (int column : {9, 10, 11, 29, 30, 31})
        EXPECT_DOUBLE_EQ(raw.Columns(column).ColumnWidth(), 12) << column;
    for (int column : {12, 32})
        EXPECT_DOUBLE_EQ(raw.Columns(column).ColumnWidth(), 1) << column;
    EXPECT_EQ(bench.frontend.StatusTexts(),
              (std::vector<std::string>{"Adding trace A to the graph", "Adding trace B to the graph",
                                        "Adding trace C to the graph", "Adding trace M to the graph",
                                        "Adding trace O to the graph", "Adding trace A to the graph"}));
    EXPECT_TRUE(bench.excel.DisplayAlerts());
}

TEST(AddTraceSeries, LogarithmicXAxisRanges) {
    struct Case {
        const char* name;
        XAxisPlot plot;
        std::int16_t floorRow;
        std::string xColumn;
        int startRow;
    };
    // Screen 1 of an 11-point file: rows 29 to 40.
    const Case cases[] = {
        {"drawn linear: column G, whole block", XAxisPlot::LinearFromColumnG, 33, "G", 29},
        {"floor: from the floor row", XAxisPlot::FromFloor, 33, "F", 33},
        {"over the values", XAxisPlot::Values, 33, "F", 29},
        {"no point reached the floor", XAxisPlot::FromFloor, 0, "F", 29},
        {"floor row outside the block", XAxisPlot::FromFloor, 15, "F", 29},
    };
    for (const Case& c : cases) {
        ChartBench bench;
        ScreenConfig config;
        // This is the X axis setting of the screen; config.logScale, the level scale, is left
        // alone.
        bench.screens[1].logRange.logAxis = AxisScale::Logarithmic;
        bench.screens[1].xPlot = c.plot;
        bench.screens[1].floorRow = c.floorRow;
        const excel::Range xRange = AddTraces(bench, config, 1, 2);
        // Both traces are checked because the second receives the X range the first has already
        // replaced. X range and values must start on the same row, or levels would be plotted
        // against the wrong X values. A floor row counts only inside the screen's own rows: 33 is
        // used, while 15 falls before row 29 and the whole block is plotted.
        for (int number : {1, 2}) {
            const excel::Series& series = bench.ChartOf(1).SeriesCollection(number);
            EXPECT_EQ(ColumnOf(series.XValues()), c.xColumn) << c.name;
            EXPECT_EQ(series.XValues().firstRow, c.startRow) << c.name;
            EXPECT_EQ(series.Values().firstRow, c.startRow) << c.name;
            EXPECT_EQ(series.XValues().lastRow, 40) << c.name;
            EXPECT_EQ(series.Values().lastRow, 40) << c.name;
        }
        // The replaced X range is the caller's for the screen's later traces.
        EXPECT_EQ(xRange.Row(), c.startRow) << c.name;
        // The offset counts rows from the top of the block: a floor at row 33 gives 33 - 29 = 4,
        // and a series over the whole block gives 0.
        EXPECT_EQ(bench.screens[1].seriesRowOffset, c.startRow - 29) << c.name;
    }
}

TEST(AddTraceSeries, ConfiguresSeriesByPositionWhenTheChartHadSeries) {
    ChartBench bench;
    excel::Range xRange = bench.PrepareChart(0);
    // A series is picked by trace number plus one, not by being the newest. Trace 0 therefore
    // takes over the leftover at position 1, and the series just added stays unnamed at position
    // 2. Traces match their own series only when the chart starts empty.
    bench.ChartOf(0).SeriesCollection().NewSeries().SetName("leftover");
    AddTraceSeries(bench.context, ScreenConfig{}, 0, xRange, bench.FirstRow(0), bench.LastRow(0), 0);
    ASSERT_EQ(bench.ChartOf(0).SeriesCollection().Count(), 2);
    EXPECT_EQ(bench.ChartOf(0).SeriesCollection(1).Name(), "Trace 1");
    EXPECT_EQ(bench.ChartOf(0).SeriesCollection(2).Name(), "");
}

TEST(AddTraceSeries, ReachesTheChartMadeForTheScreen) {
    ChartBench bench;
    ScreenConfig config;
    // Screen 0 had no traces, so screen 1's chart is the first chart object.
    AddTraces(bench, config, 1, 1);
    // Chart numbers follow the chart objects on "Report", not the screens, so code that looks up a
    // chart must go through chartNumber.
    EXPECT_EQ(bench.screens[1].chartNumber, 1);
    EXPECT_EQ(bench.Sheet("Report").ChartObjects(1).Chart().SeriesCollection(1).Values().firstRow, 29);
    // A screen without a chart is a fault of the caller, named in the error.
    excel::Range xRange = bench.Sheet("Raw Data").Cells(1, 6);
    try {
        // No chart was prepared for screen index 2. The message counts screens from 1 and so names
        // screen 3.
        AddTraceSeries(bench.context, config, 0, xRange, bench.FirstRow(2), bench.LastRow(2), 2);
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "screen 3 has no chart on \"Report\"");
    }
}

} // namespace
} // namespace vantrel
