#pragma once

#include "report/report_context.h"

#include <cstdint>
#include <string_view>

namespace vantrel {

struct ScreenConfig;

namespace excel {
class Worksheet;
}

// Writes the configuration table of screen s on the active worksheet at row 17 * s + 9 and fixes
// the display units of the screen's axes. 0 when complete; 1 when the vertical scale is 0
// (context.run.ErrorDetail then says so).
std::int32_t WriteConfigurationBlock(ReportContext& context, std::int32_t s, ScreenConfig& config);

// label, the number value with the number format format, and unit without outer blanks, in
// (row, column .. column + 2); then row + 1.
void WriteLabelledValueWithUnit(excel::Worksheet& sheet, std::int16_t& row, std::int16_t column, std::string_view label,
                                double value, std::string_view unit, std::string_view format);

} // namespace vantrel
