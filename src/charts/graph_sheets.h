#pragma once

#include "report/report_context.h"

namespace vantrel {

class MarkerTable;
struct FileCounts;
struct LogXAxisTable;
struct MarkerInfo;
struct MarkerSummary;

namespace excel {
class Chart;
}

// Copies every screen chart of "Report" onto a chart sheet "Screen" + (s + 1) placed after
// "Report" in screen order, marks a fixed delta reference, and labels a logarithmic X axis.
void CopyGraphsToSheets(ReportContext& context, const FileCounts& counts, const MarkerSummary& summary,
                        const MarkerTable& markers, const LogXAxisTable& logRanges);

// Draws the reference mark (a small sun and an "R" label) at the marker's point of chart.
void MarkReferencePoint(ReportContext& context, excel::Chart& chart, const MarkerInfo& marker,
                        const FileCounts& counts);

} // namespace vantrel
