#pragma once

#include "report/report_context.h"

#include <cstdint>
#include <string_view>

namespace vantrel {

struct GeneralInfo;

namespace excel {
class Worksheet;
}

// Activates sheetName and writes the six-row block that identifies the source file; engine errors
// propagate.
void WriteGeneralInfoBlock(ReportContext& context, const GeneralInfo& info, std::string_view sheetName,
                           std::string_view heading);

// label into (row, column), value as typed text into (row, column + 1) with the number format
// format; then row + 1.
void WriteLabelledValue(excel::Worksheet& sheet, std::int16_t& row, std::int16_t column, std::string_view label,
                        std::string_view value, std::string_view format);

} // namespace vantrel
