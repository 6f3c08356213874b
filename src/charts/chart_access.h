#pragma once

#include "common/checked.h"
#include "report/report_context.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel {

namespace excel {
class ChartObject;
class Worksheet;
} // namespace excel

// The worksheets the chart stages work on.
excel::Worksheet& ReportSheet(ReportContext& context);
excel::Worksheet& RawDataSheet(ReportContext& context);

// The chart object on "Report" made for screen s, or nullptr when the screen has no chart (it had
// no traces). Throws ScreenOutOfRange for a screen outside 0..2.
excel::ChartObject* FindScreenChart(ReportContext& context, std::int32_t s);
// The same, for a screen that must have its chart: throws ExcelError naming the screen otherwise.
excel::ChartObject& ScreenChart(ReportContext& context, std::int32_t s);

// "Screen " + (s + 1), the way error texts name a screen.
std::string ScreenName(std::int32_t s);

} // namespace vantrel
