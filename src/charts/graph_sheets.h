#pragma once

#include "report/report_context.h"

namespace vantrel {

class MarkerTable;
struct FileCounts;
struct MarkerInfo;

namespace excel {
class Chart;
}

// Copies the chart of every screen with traces onto a chart sheet "Screen" + (s + 1), placed after
// "Report" (or after the previous screen's chart sheet) so the order is "Report", the chart sheets in
// screen order, "Raw Data", "Markers Details". A screen in delta marker mode with a fixed reference
// (its screen record's marker summary) gets the reference mark on its chart sheet and on its
// "Report" chart. A screen whose logarithmic X axis is drawn linear from column G gets its start and
// stop values as text boxes on its chart sheet; a screen without traces gets nothing. Alerts are
// off during the copy. Throws for a screen with traces but no chart.
void CopyGraphsToSheets(ReportContext& context, const FileCounts& counts, const MarkerTable& markers);

// Draws the reference mark on chart: a sun 4 points wide centred on the marker's point and a
// vertical "R" label at its right. The point lies across the plot area's inner width by
// markerPoint / (pointsPerTrace - 1), and down its inner height where markerYDisplay falls on the
// value axis' scale. Throws ArithmeticError for one point per trace or a value axis of no height.
void MarkReferencePoint(excel::Chart& chart, const MarkerInfo& marker, const FileCounts& counts);

} // namespace vantrel
