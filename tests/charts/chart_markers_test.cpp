/*
 * Checks which points of a chart's series DrawScreenMarkers formats, how they look, and when it
 * warns, skips silently or fails. Each test prepares the trace series first, then switches on
 * slots of the marker table, sets mode and selection in the bench's summary, and draws. The result
 * is read back from the series as one text per formatted point, so a point formatted by mistake
 * shows up as well as a missing one. Slots, traces and points count from 0, while marker labels
 * and the series collection count from 1.
 */
#include "chart_bench.h"

#include "charts/chart_markers.h"
#include "charts/trace_series.h"
#include "excel/error.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using testing::ChartBench;

// Cyan is the border of numbered markers and the fill of the selected one, red the fill of the
// others, and magenta the border of the delta reference.
constexpr Colour kCyan = Rgb(0, 255, 255);
constexpr Colour kRed = Rgb(255, 0, 0);
constexpr Colour kMagenta = Rgb(255, 0, 255);

// Screen s's chart with traceCount series of the bench's 11 points.
void PrepareTraces(ChartBench& bench, int s, int traceCount) {
    // The series are added in trace order, so trace t becomes SeriesCollection(t + 1), which the
    // checks below rely on.
    excel::Range xRange = bench.PrepareChart(s);
    for (int t = 0; t < traceCount; ++t)
        AddTraceSeries(bench.context, ScreenConfig{}, t, xRange, bench.FirstRow(s), bench.LastRow(s), s);
}

void PutMarker(ChartBench& bench, int s, int slot, int trace, int point) {
    // The slot decides the label: slot 2 is drawn as "3".
    MarkerInfo& marker = bench.markers.At(s, slot);
    marker.enabled = MarkerState::On;
    marker.traceIndex = trace;
    marker.screenIndex = s;
    marker.markerPoint = point;
}

// The formatted points of a series as "index:style/border/fill/label" texts, in index order.
std::vector<std::string> Styled(const excel::Series& series) {
    std::vector<std::string> out;
    // Only points that were given a format are listed, so an untouched series yields an empty
    // vector.
    for (const auto& [index, point] : series.FormattedPoints()) {
        std::string fill = point.MarkerBackground() == excel::Point::Fill::None
                               ? "none"
                               : std::to_string(point.MarkerBackgroundColor());
        out.push_back(std::to_string(index) + ":" + std::to_string(static_cast<int>(point.MarkerStyle())) + "/" +
                      std::to_string(point.MarkerForegroundColor()) + "/" + fill + "/" +
                      std::to_string(point.MarkerSize()) + "/" + point.DataLabel().Text());
    }
    return out;
}

// Builds the expected text in the layout of Styled, with the marker size fixed at 6. A change to
// one must be made in the other. Styles 2 and 5 are Excel's diamond and star.
std::string Style(int index, int style, Colour border, const std::string& fill, const std::string& label) {
    return std::to_string(index) + ":" + std::to_string(style) + "/" + std::to_string(border) + "/" + fill + "/6/" +
           label;
}

TEST(DrawScreenMarkers, NumberedDiamondsAndTheSelectedMarkersFill) {
    ChartBench bench;
    PrepareTraces(bench, 0, 3);
    PutMarker(bench, 0, 0, 0, 3);
    PutMarker(bench, 0, 2, 0, 8);
    PutMarker(bench, 0, 4, 2, 10);
    // Slot 5 is a copy of slot 4 that is switched off. Label "5" on point 10 shows that it was
    // skipped, since drawing it would give "6".
    bench.markers.At(0, 5) = bench.markers.At(0, 4);
    bench.markers.At(0, 5).enabled = MarkerState::Off;
    bench.summary.markerMode = 1;
    // The selection is a slot index, so 2 selects the marker labelled "3", the one expected with a
    // cyan fill.
    bench.summary.selectedMarker = 2;
    DrawScreenMarkers(bench.context, bench.summary, bench.markers, bench.counts, 0);

    excel::Chart& chart = bench.ChartOf(0);
    EXPECT_EQ(Styled(chart.SeriesCollection(1)),
              (std::vector<std::string>{Style(3, 2, kCyan, std::to_string(kRed), "1"),
                                        Style(8, 2, kCyan, std::to_string(kCyan), "3")}));
    EXPECT_TRUE(Styled(chart.SeriesCollection(2)).empty());
    EXPECT_EQ(Styled(chart.SeriesCollection(3)),
              (std::vector<std::string>{Style(10, 2, kCyan, std::to_string(kRed), "5")}));
    EXPECT_TRUE(bench.frontend.Calls("message").empty());
}

TEST(DrawScreenMarkers, DeltaReferenceStarUnlessTheReferenceIsFixed) {
    for (std::int16_t fixed : {kFalse, kTrue}) {
        ChartBench bench;
        PrepareTraces(bench, 0, 1);
        PutMarker(bench, 0, 0, 0, 2);
        PutMarker(bench, 0, 1, 0, 6);
        bench.summary.markerMode = 2;
        bench.summary.fixedReference = fixed != kFalse ? ReferenceMode::Fixed : ReferenceMode::Moving;
        bench.summary.selectedMarker = 1;
        DrawScreenMarkers(bench.context, bench.summary, bench.markers, bench.counts, 0);
        // In delta mode marker 1 is the reference. While it moves with the trace it is an unfilled
        // magenta star labelled "R"; when fixed it is drawn like any other unselected marker.
        const std::string first =
            fixed ? Style(2, 2, kCyan, std::to_string(kRed), "1") : Style(2, 5, kMagenta, "none", "R");
        EXPECT_EQ(Styled(bench.ChartOf(0).SeriesCollection(1)),
                  (std::vector<std::string>{first, Style(6, 2, kCyan, std::to_string(kCyan), "2")}))
            << "fixed " << fixed;
    }
}

TEST(DrawScreenMarkers, WarnsOfMarkersItCannotPlace) {
    ChartBench bench;
    bench.counts = {2, 3, 11, 10};
    PrepareTraces(bench, 0, 3);
    PrepareTraces(bench, 1, 2);
    // Slot 3 has no trace, and slot 0 of the second screen names a trace other than the first.
    // Each brings one warning and is left out, while the slots after them are still drawn.
    PutMarker(bench, 0, 0, 0, 1);
    PutMarker(bench, 0, 3, -1, 2); // on trace M
    PutMarker(bench, 0, 4, 1, 4);
    PutMarker(bench, 1, 0, 1, 5); // trace B of the second screen
    PutMarker(bench, 1, 1, 0, 7);
    bench.summary.markerMode = 1;
    DrawScreenMarkers(bench.context, bench.summary, bench.markers, bench.counts, 0);
    DrawScreenMarkers(bench.context, bench.summary, bench.markers, bench.counts, 1);

    EXPECT_EQ(bench.frontend.Calls("message"),
              (std::vector<std::string>{"[Warning !!!]: No trace identified for marker 4",
                                        "[Vantrel]: impossible trace/screen configuration"}));
    EXPECT_EQ(bench.ChartOf(0).SeriesCollection(1).FormattedPoints().size(), 1u);
    EXPECT_EQ(bench.ChartOf(0).SeriesCollection(2).FormattedPoints().count(4), 1u);
    // The second screen's chart does have a second series, so the warning comes from the rule for
    // two screens and not from a missing series.
    EXPECT_TRUE(bench.ChartOf(1).SeriesCollection(2).FormattedPoints().empty());
    EXPECT_EQ(Styled(bench.ChartOf(1).SeriesCollection(1)),
              (std::vector<std::string>{Style(7, 2, kCyan, std::to_string(kRed), "2")}));
}

TEST(DrawScreenMarkers, OnlyFilesOfOneOrTwoScreensWithEnoughTracesGetMarkers) {
    struct Case {
        int screens, traceTables, mode;
        bool drawn;
    };
    // Drawing needs one or two screens, at least as many trace tables as screens, and a marker
    // mode other than 0. Two screens with one trace table get nothing, and no message either.
    const Case cases[] = {{1, 1, 1, true},  {2, 2, 2, true},  {2, 1, 1, false}, {3, 3, 1, false},
                          {1, 0, 1, false}, {1, 1, 0, false}, {0, 1, 1, false}};
    for (const Case& c : cases) {
        ChartBench bench;
        bench.counts.screenCount = c.screens;
        bench.counts.traceTableCount = c.traceTables;
        PrepareTraces(bench, 0, 1);
        PutMarker(bench, 0, 0, 0, 5);
        bench.summary.markerMode = c.mode;
        // Keeps marker 1 an ordinary diamond in the delta case instead of a reference star.
        bench.summary.fixedReference = ReferenceMode::Fixed;
        DrawScreenMarkers(bench.context, bench.summary, bench.markers, bench.counts, 0);
        EXPECT_EQ(!bench.ChartOf(0).SeriesCollection(1).FormattedPoints().empty(), c.drawn)
            << c.screens << " screens, " << c.traceTables << " trace tables, mode " << c.mode;
        EXPECT_TRUE(bench.frontend.Calls("message").empty());
    }
}

TEST(DrawScreenMarkers, ShortenedSeriesAndScreensWithoutAChart) {
    ChartBench bench;
    bench.counts = {2, 2, 11, 10};
    // Screen 0 has no traces and so no chart; screen 1's series start four points into the trace.
    PrepareTraces(bench, 1, 1);
    // The offset is taken off the marker's point to get its index in the series: 6 becomes 2 and 4
    // becomes 0, while 3 would become -1 and is skipped.
    bench.screens[1].seriesRowOffset = 4;
    PutMarker(bench, 0, 0, 0, 6);
    PutMarker(bench, 1, 0, 0, 6);
    PutMarker(bench, 1, 1, 0, 3); // below the floor: not plotted
    PutMarker(bench, 1, 2, 0, 4); // the first plotted point
    bench.summary.markerMode = 1;
    // No marker is on in slot 9, so every drawn marker gets the red fill.
    bench.summary.selectedMarker = 9;
    DrawScreenMarkers(bench.context, bench.summary, bench.markers, bench.counts, 0);
    DrawScreenMarkers(bench.context, bench.summary, bench.markers, bench.counts, 1);

    EXPECT_EQ(Styled(bench.ChartOf(1).SeriesCollection(1)),
              (std::vector<std::string>{Style(0, 2, kCyan, std::to_string(kRed), "3"),
                                        Style(2, 2, kCyan, std::to_string(kRed), "1")}));
    // Screen 0's marker must be passed over without a chart being created for it.
    EXPECT_EQ(bench.Sheet("Report").ChartObjectCount(), 1);
    EXPECT_TRUE(bench.frontend.Calls("message").empty());
}

TEST(DrawMarkerPoint, AMarkerBeyondTheChartsSeriesOrPointsFails) {
    ChartBench bench;
    PrepareTraces(bench, 0, 2);
    MarkerInfo marker;
    marker.enabled = MarkerState::On;
    marker.screenIndex = 0;
    // Trace 2 needs a third series, but the chart has two. Called directly, DrawMarkerPoint lets
    // the Excel error through instead of showing a message.
    marker.traceIndex = 2;
    EXPECT_THROW(DrawMarkerPoint(bench.context, marker, kCyan, kRed, 6, 2, "1"), excel::ExcelError);
    // Back to a valid trace, so that the next failure can come only from the point. Indexes 0 to
    // 11 are accepted, and 12 is the first one outside.
    marker.traceIndex = 0;
    marker.markerPoint = 12; // the series hold 12 cells: 11 points and the empty row after them
    EXPECT_THROW(DrawMarkerPoint(bench.context, marker, kCyan, kRed, 6, 2, "1"), excel::ExcelError);
    marker.markerPoint = 11;
    EXPECT_NO_THROW(DrawMarkerPoint(bench.context, marker, kCyan, kRed, 6, 2, "1"));
}

} // namespace
} // namespace vantrel
