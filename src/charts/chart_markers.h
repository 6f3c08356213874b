#pragma once

#include "report/report_context.h"
#include "settings/app_settings.h"

#include <cstdint>
#include <string_view>

namespace vantrel {

class MarkerTable;
struct FileCounts;
struct MarkerInfo;
struct MarkerSummary;

// Styles the chart points of screen s's enabled markers 1 to 10 as diamonds labelled with their
// numbers (the selected marker filled cyan, the others red) and, in delta mode without a fixed
// reference, the reference slot's point as a magenta star labelled "R". Draws nothing unless the
// file has one screen with a trace table, or two screens with two, and the screen's markers are on.
void DrawScreenMarkers(ReportContext& context, const MarkerSummary& summary, const MarkerTable& markers,
                       const FileCounts& counts, std::int32_t s);

// Styles and labels the point of one enabled marker on the chart made for its screen; a background
// of 0 means no fill. A marker without a trace shows "No trace identified for marker " + label (title
// "Warning !!!"), a marker off trace A on a screen other than the first "impossible trace/screen
// configuration" (title the program's name); neither is drawn. A marker of a screen without a chart,
// or among the points a shortened series leaves out, is not drawn and shows nothing. Throws
// ExcelError for a series or point the chart does not have.
void DrawMarkerPoint(ReportContext& context, const MarkerInfo& marker, Colour foreground, Colour background,
                     std::int32_t size, std::int32_t style, std::string_view label);

} // namespace vantrel
