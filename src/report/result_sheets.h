#pragma once

#include "report/report_context.h"

#include <cstdint>
#include <string>

namespace vantrel {

namespace excel {
class Range;
}

// When the workbook is first written: at once, or (over an existing file, which must stay until
// it is replaced by the complete workbook) only by the conversion's last save.
enum class FirstSave { Now, WhenComplete };

// Saves the workbook as outputFile (the full file name, extension included), or with
// FirstSave::WhenComplete only names it so for a later Save, and shapes it into the sheets
// "Report", "Raw Data" and "Markers Details" with their column layout; "Markers Details" is active
// afterwards.
void CreateResultSheets(ReportContext& context, const std::string& outputFile, FirstSave firstSave = FirstSave::Now);

// For screen s with traces: adds the screen's chart (XY scatter with lines, no markers) as a chart
// object on "Report" and records it in the screen record's chartNumber, sets the widths of the
// screen's X block on "Raw Data", and returns the range of "Raw Data" column F from firstRow to lastRow.
// "Report" is the active sheet and the new chart the active chart afterwards. Throws
// ScreenOutOfRange for s outside 0..2 before adding anything.
excel::Range PrepareScreenChart(ReportContext& context, std::int32_t s, std::int16_t firstRow, std::int16_t lastRow);

} // namespace vantrel
