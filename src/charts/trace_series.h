#pragma once

#include "report/report_context.h"
#include "settings/app_settings.h"

#include <cstdint>

namespace vantrel {

struct ScreenConfig;

namespace excel {
class Range;
}

// The series line weight for the Options list index: 0 hairline (1), 1 thin (2), 2 medium (-4138),
// 3 thick (4); any other index thin.
std::int32_t SeriesBorderWeight(std::int32_t lineWeightIndex);

// The colour setting of trace t's letter (A, B, C, M, O; any other trace is A).
Colour TraceColour(const AppSettings& settings, std::int32_t t);

// Widens trace t's columns on "Raw Data" and adds its series ("Trace " + (t + 1)) to the chart made
// for screen s: X values from xRange (replaced for a logarithmic X axis, the replacement kept for the
// screen's later traces), Y values from the trace's plotted column, from firstRow (or the log-axis
// floor row, when it lies in the screen's block) to lastRow. Records in the screen record's
// seriesRowOffset how many points the series leave out at the start. Throws ExcelError when the
// screen has no chart.
void AddTraceSeries(ReportContext& context, const ScreenConfig& config, std::int32_t t, excel::Range& xRange,
                    std::int16_t firstRow, std::int16_t lastRow, std::int32_t s);

} // namespace vantrel
