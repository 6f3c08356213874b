#include "charts/chart_markers.h"

#include "charts/chart_access.h"
#include "excel/sheet.h"
#include "reader/reader_errors.h"
#include "reader/records.h"
#include "report/stage_port.h"

#include <cstdint>
#include <limits>
#include <string>

namespace vantrel {

namespace {

constexpr Colour kMarkerBorder = Rgb(0, 255, 255);
constexpr Colour kMarkerFill = Rgb(255, 0, 0);
constexpr Colour kSelectedMarkerFill = Rgb(0, 255, 255);
constexpr Colour kReferenceBorder = Rgb(255, 0, 255);
constexpr Colour kNoFill = 0;
constexpr std::int32_t kMarkerSize = 6;
constexpr std::int32_t kMarkerStyle = static_cast<std::int32_t>(excel::MarkerStyle::Diamond);
constexpr std::int32_t kReferenceStyle = static_cast<std::int32_t>(excel::MarkerStyle::Star);

// Markers 1 to 10 are drawn; the table's two further slots never are.
constexpr int kDrawnMarkers = 10;

constexpr std::string_view kNoTraceTitle = "Warning !!!";

bool ChartsCarryMarkers(const FileCounts& counts) {
    if (counts.screenCount != 1 && counts.screenCount != 2)
        return false;
    if (counts.traceTableCount < 1)
        return false;
    return counts.screenCount != 2 || counts.traceTableCount >= 2;
}

} // namespace

void DrawScreenMarkers(ReportContext& context, const MarkerSummary& summary, const MarkerTable& markers,
                       const FileCounts& counts, std::int32_t s) {
    if (!ChartsCarryMarkers(counts) || summary.markerMode == kNoMarkers)
        return;
    for (int m = 0; m < kDrawnMarkers; ++m) {
        const MarkerInfo& marker = markers.At(s, m);
        if (marker.enabled == MarkerState::Off)
            continue;
        const Colour fill = m == summary.selectedMarker ? kSelectedMarkerFill : kMarkerFill;
        DrawMarkerPoint(context, marker, kMarkerBorder, fill, kMarkerSize, kMarkerStyle, std::to_string(m + 1));
    }
    // The reference of a moving delta marker is the restyled point of its slot.
    if (summary.markerMode == kDeltaMarkers && summary.fixedReference == ReferenceMode::Moving)
        DrawMarkerPoint(context, markers.At(s, summary.referenceMarker), kReferenceBorder, kNoFill, kMarkerSize,
                        kReferenceStyle, "R");
}

void DrawMarkerPoint(ReportContext& context, const MarkerInfo& marker, Colour foreground, Colour background,
                     std::int32_t size, std::int32_t style, std::string_view label) {
    if (marker.enabled == MarkerState::Off)
        return;
    if (marker.traceIndex == -1) {
        context.port.ShowWarning("No trace identified for marker " + std::string(label), kNoTraceTitle);
        return;
    }
    // Only the first screen's chart has a series for every trace a marker can sit on.
    int seriesNumber = 1;
    if (marker.screenIndex == 0) {
        seriesNumber = marker.traceIndex + 1;
    } else if (marker.traceIndex != 0) {
        context.port.ShowWarning("impossible trace/screen configuration", context.port.ProgramName());
        return;
    }

    // A screen without traces has no chart; its markers stay in the marker lists only. No box is
    // shown: the screen simply has nothing to draw them on, and saying so for every marker of it
    // would only repeat what its missing chart already shows.
    excel::ChartObject* object = FindScreenChart(context, marker.screenIndex);
    if (object == nullptr)
        return;

    // On a logarithmic X axis with a floor the series leave out the points below it, so trace point
    // k is series point k + 1 - offset; a marker among the left-out points has nothing to sit on.
    const int offset = context.screens[marker.screenIndex].seriesRowOffset;
    if (marker.markerPoint >= 0 && marker.markerPoint < offset)
        return;
    const std::int64_t point = static_cast<std::int64_t>(marker.markerPoint) + 1;
    if (point > std::numeric_limits<std::int16_t>::max())
        throw NumberOutOfRange("the point of marker " + std::string(label) + " (" + std::to_string(point) +
                               ") does not fit 16 bits");

    excel::Point& target = object->Chart().SeriesCollection(seriesNumber).Points(static_cast<int>(point) - offset);
    target.SetMarkerForegroundColor(foreground);
    if (background == kNoFill)
        target.SetMarkerBackgroundColorIndex(excel::kColorIndexNone);
    else
        target.SetMarkerBackgroundColor(background);
    target.SetMarkerSize(size);
    target.SetMarkerStyle(style);
    target.SetHasDataLabel(true);
    target.DataLabel().SetText(label);
}

} // namespace vantrel
