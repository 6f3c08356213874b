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

// Styles the chart points of screen s's enabled markers (and the delta reference) and labels them.
void DrawScreenMarkers(ReportContext& context, const MarkerSummary& summary, const MarkerTable& markers,
                       const FileCounts& counts, std::int32_t s);

// Styles and labels the point of one marker; a background of 0 means no fill. Markers without a
// drawable trace are reported in a warning box and skipped.
void DrawMarkerPoint(ReportContext& context, const MarkerInfo& marker, Colour foreground, Colour background,
                     std::int32_t size, std::int32_t style, std::string_view label);

} // namespace vantrel
