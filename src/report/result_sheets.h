#pragma once

#include "report/report_context.h"

#include <cstdint>
#include <string>

namespace vantrel {

namespace excel {
class Range;
}

// Saves the workbook as outputFile (the full file name, extension included) and shapes it into
// the sheets "Report", "Raw Data" and "Markers Details" with their column layout; "Markers Details"
// is active afterwards. An existing file of that name is replaced.
void CreateResultSheets(ReportContext& context, const std::string& outputFile);

// For screen s with traces: adds the screen's chart (XY scatter with lines, no markers) as a chart
// object on "Report" and records it in context.chartOfScreen[s], sets the widths of the screen's X
// block on "Raw Data", and returns the range of "Raw Data" column F from firstRow to lastRow.
// "Report" is the active sheet and the new chart the active chart afterwards. Throws
// ScreenOutOfRange for s outside 0..2 before adding anything.
excel::Range PrepareScreenChart(ReportContext& context, std::int32_t s, std::int16_t firstRow, std::int16_t lastRow);

} // namespace vantrel
