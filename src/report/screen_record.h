#pragma once

#include "reader/records.h"

#include <cstdint>

namespace vantrel {

class SourceReader;
struct AppSettings;

// How a screen's series take their X values.
enum class XAxisPlot : std::uint8_t {
    Values,            // column F, every point: a linear axis, or a logarithmic one starting at or above zero
    FromFloor,         // column F from the first point at or above the logarithmic-axis floor
    LinearFromColumnG, // a logarithmic axis drawn linear over the positions of column G; the chart shows
                       // the start and stop as text boxes instead of the axis
};

// What the stages of one screen need to know about how it is shown, decided once per screen from
// the reader's records and the settings (which a run never changes). The file's conversion owns one
// per screen; the configuration block completes the display units, the X block the floor row, the
// chart stages the chart number and series offset, and everything after reads it.
struct ScreenRecord {
    DisplayScales scales;        // the level part from the configuration, the rest from the configuration block
    XAxisInfo xAxis;             // time axis or not; for zero span its unit and factor
    ScreenMarkerAxis markerAxis; // what the marker lists show the markers' X and level in
    LogXAxisRange logRange;      // logAxis, startBelowZero and the limits of a logarithmic X axis
    XAxisPlot xPlot = XAxisPlot::Values;
    // With XAxisPlot::FromFloor, the "Raw Data" row of the first point at or above the floor; 0 while
    // none is known (the series then start at the block's first point).
    std::int16_t floorRow = 0;
    std::int32_t traceCount = 0;
    MarkerSummary markerSummary;
    // The number on "Report" of the screen's chart object (1-based in creation order), 0 while it has
    // none. Screens without traces get no chart, so a screen's chart is found here, never by its
    // screen number.
    int chartNumber = 0;
    // How many rows of the screen's value block its series skip at the start (the log-axis floor
    // moves their first row to floorRow); 0 when they start at the first point.
    int seriesRowOffset = 0;
};

// The per-screen records of a file: screens 0..2, ScreenOutOfRange outside them.
struct ScreenRecords : ScreenTable<ScreenRecord, 3> {
    ScreenRecords() : ScreenTable("screen record") {}
};

// A new screen's record: the display scales from the configuration's level display (the reader's
// LevelScales), the X-axis kind from its span (a zero span is a time axis in seconds from 0 to the
// sweep time), the marker axis from both.
ScreenRecord StartScreenRecord(const ScreenConfig& config);

// The X-axis decision of screen s, made once: whether its X axis is logarithmic ("HS" is "LOG"),
// its limits, whether it starts below zero, and so how its series are plotted. Needs the display
// units of the configuration block. A start below zero cannot be shown on a logarithmic axis: with
// the floor on (LogAxisFloorOn) the axis begins at the floor and the series at its first point;
// without it, the axis is drawn linear over column G. A saved XAxisLinearOverride draws every
// logarithmic axis that way. Throws ArithmeticError for limits without a finite value.
void DecideXAxis(ScreenRecord& screen, const SourceReader& reader, std::int32_t s, const AppSettings& settings,
                 int excelVersion);

// With XAxisPlot::FromFloor: the first of the screen's n X values (raw, in hertz) at or above the
// floor sets the axis minimum to its decade in display units and floorRow to its row, firstRow being
// the row of point 0. Nothing changes when no point reaches the floor, or for another plot.
void PlaceLogAxisFloor(ScreenRecord& screen, const AppSettings& settings, const double* xValues, int n,
                       std::int16_t firstRow);

} // namespace vantrel
