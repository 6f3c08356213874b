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
// the display units of the screen's axes in its screen record (DisplayScales and, for zero span,
// XAxisInfo); a second call for the same screen writes the same rows and the same units. 0 when
// complete; 1 when the vertical scale is 0: the rows up to "Reference level" stay and the error
// detail given to the port is "Vertical-axis scale is 0". Throws ScreenOutOfRange for s outside
// 0..2 before writing, and ArithmeticError when a display unit would divide by 0 (zero span with
// sweep time 0, stop frequency 0).
std::int32_t WriteConfigurationBlock(ReportContext& context, std::int32_t s, const ScreenConfig& config);

// label, the number value with the number format format, and unit without outer blanks, in
// (row, column .. column + 2); then row + 1.
void WriteLabelledValueWithUnit(excel::Worksheet& sheet, std::int16_t& row, std::int16_t column, std::string_view label,
                                double value, std::string_view unit, std::string_view format);

} // namespace vantrel
