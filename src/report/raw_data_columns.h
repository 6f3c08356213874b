#pragma once

#include "report/report_context.h"

#include <cstdint>

namespace vantrel {

struct TraceData;

// Both blocks write pointsPerTrace points of screen s at the place raw_data_layout.h gives them,
// the values in one range assignment. Both throw ScreenOutOfRange for s outside 0..2 before writing
// anything, IndexOutOfRange for more than 1002 points, and ArithmeticError for a display factor of 0.

// Activates "Raw Data" and writes the X block of screen s: the "Screen" line, the headers, the point
// numbers and X values in display units (pointIndex and xValues of data), and, when the screen's X
// axis is drawn linear from column G, the positions on the logarithmic axis (a digital screen gets
// the column empty). For a series plotted from the logarithmic-axis floor it places the floor in the
// screen record (PlaceLogAxisFloor) before the values are written.
void WriteRawDataXBlock(ReportContext& context, std::int32_t s, const TraceData& data, std::int32_t pointsPerTrace);

// Writes trace t's block of screen s on the active sheet: the headers with the table and screen
// units of data, the levels in display units and the levels as read.
void WriteRawDataTraceBlock(ReportContext& context, std::int32_t s, std::int32_t t, const TraceData& data,
                            std::int32_t pointsPerTrace);

} // namespace vantrel
