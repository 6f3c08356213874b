#pragma once

#include "report/report_context.h"

#include <cstdint>
#include <string_view>

namespace vantrel {

struct FileCounts;
struct LogXAxisTable;
struct ScreenConfig;

// Turns screen s's chart into the report chart: surplus series removed, titles, gridlines, scales,
// placement beside the configuration block, plot-area colour, and the replacement X labels of a
// logarithmic X axis drawn from its substitute column.
void FormatScreenChart(ReportContext& context, const ScreenConfig& config, const FileCounts& counts,
                       std::string_view tableUnit, std::int32_t s, std::int32_t traceCount,
                       const LogXAxisTable& logRanges);

} // namespace vantrel
