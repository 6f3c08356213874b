#pragma once

#include "report/report_context.h"

#include <cstdint>
#include <string_view>

namespace vantrel {

struct FileCounts;
struct LogXAxisTable;
struct TraceData;

// Activates "Raw Data" and writes the X block of screen s (point numbers and X values in display
// units, and the logarithmic-axis positions when they apply).
void WriteRawDataXColumns(ReportContext& context, std::int32_t s, const TraceData& data, const FileCounts& counts,
                          LogXAxisTable& logRanges);

// Writes one block of screen s on the active sheet: t = -1 the X block (a = pointIndex,
// b = xValues), otherwise trace t (a = levels, b = levelsCopy, prefixText = tableUnit,
// unitText = screenUnit). The values go to the sheet in one range assignment. For a spectrum
// screen whose logarithmic X axis starts below zero, with the floor on, the X block sets
// logRanges[s].axisMinimum and context.logAxisFirstRow from the first point at the floor (both
// unchanged when no point reaches it). Throws ScreenOutOfRange for s outside 0..2,
// IndexOutOfRange for more than 1002 points, ArithmeticError for a display factor of 0.
void WriteRawDataColumns(ReportContext& context, std::int32_t s, std::int32_t t, const double* a, const double* b,
                         std::int32_t pointsPerTrace, std::string_view prefixText, std::string_view unitText,
                         LogXAxisTable& logRanges);

} // namespace vantrel
