#pragma once

#include "report/report_context.h"

#include <cstdint>
#include <string_view>

namespace vantrel {

class MarkerTable;
struct MarkerSummary;
struct ScreenMarkerAxis;

namespace excel {
class Worksheet;
}

// Writes the marker list of screen s on "Markers Details" (A, row 17 * s + 3) and on "Report"
// (J, row 17 * s + 9); "Report" is active afterwards.
void WriteMarkersDetails(ReportContext& context, const MarkerSummary& summary, const MarkerTable& markers,
                         std::int32_t s);

// One list on the active worksheet, top row 17 * s + topRowOffset, first column c.
void WriteMarkerList(ReportContext& context, const MarkerSummary& summary, const MarkerTable& markers,
                     std::int32_t topRowOffset, std::int32_t c, std::int32_t s);

// One marker row (normal, or delta relative to the reference values); then row + 1. Throws
// ArithmeticError when a zero-span position would divide by an X factor of 0.
void WriteMarkerRow(ReportContext& context, excel::Worksheet& sheet, std::int32_t& row, std::int32_t c,
                    std::string_view label, double markerX, double markerY, const ScreenMarkerAxis& axis,
                    std::int32_t s);
void WriteDeltaMarkerRow(ReportContext& context, excel::Worksheet& sheet, std::int32_t& row, std::int32_t c,
                         std::string_view label, double markerX, double markerY, double referenceX, double referenceY,
                         const ScreenMarkerAxis& axis, std::int32_t s);

} // namespace vantrel
