#pragma once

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

// How many rows of their value block screen s's series skip; ScreenOutOfRange outside 0..2.
int SeriesRowOffset(const ReportContext& context, std::int32_t s);
void SetSeriesRowOffset(ReportContext& context, std::int32_t s, int offset);

// numerator / denominator; throws ArithmeticError naming `what` when the result is not a finite
// number (a zero display factor, or an overflow), so a bad factor never reaches a chart as inf.
double Quotient(double numerator, double denominator, std::string_view what);
// value itself; ArithmeticError naming `what` when it is not finite.
double Finite(double value, std::string_view what);

// "Screen " + (s + 1), the way error texts name a screen.
std::string ScreenName(std::int32_t s);

} // namespace vantrel
