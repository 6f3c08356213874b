#pragma once

#include "report/report_context.h"

#include <cstdint>
#include <string_view>

namespace vantrel {

struct FileCounts;
struct ScreenConfig;

// Turns screen s's chart into the report chart: series beyond traceCount removed, titles, gridlines,
// no labels or legend, the X and Y scales of the screen's kind, placement beside the configuration
// block (280 x 200 points) with column I of "Report" widened as far as column J, where the marker
// list starts, must move to begin 6 points right of the chart, plot-area colour, and for a
// logarithmic X axis drawn from its substitute column the axis replaced by start and stop text
// boxes on "Report", centred under the ends of the plot area. Throws ArithmeticError naming the
// screen when a display factor of zero (or an overflow) leaves a scale without a finite value, and
// ExcelError when the screen has no chart.
void FormatScreenChart(ReportContext& context, const ScreenConfig& config, const FileCounts& counts,
                       std::string_view tableUnit, std::int32_t s, std::int32_t traceCount);

} // namespace vantrel
