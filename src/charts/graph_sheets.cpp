#include "charts/graph_sheets.h"

#include "charts/chart_access.h"
#include "common/parse_number.h"
#include "excel/application.h"
#include "excel/sheet.h"
#include "excel/workbook.h"
#include "reader/records.h"
#include "reader/source_reader.h"

#include <string>

namespace vantrel {

namespace {

// The start and stop labels of a logarithmic X axis on a chart sheet.
constexpr double kStartLabelLeft = 28;
constexpr double kStopLabelLeft = 680;
constexpr double kLabelTop = 425;
constexpr double kLabelWidth = 44;
constexpr double kLabelHeight = 24;
constexpr int kLabelFillScheme = 9;
constexpr double kLabelFontSize = 10;

// The reference mark: a small sun centred on the point, and an "R" beside it.
constexpr double kMarkSize = 4;
constexpr double kLabelBoxSize = 60;

void AddAxisEndLabel(excel::Chart& chart, double left, double value) {
    excel::Shape& box =
        chart.Shapes().AddTextbox(excel::TextOrientation::Horizontal, left, kLabelTop, kLabelWidth, kLabelHeight);
    box.SetText(value);
    box.SetAutoScaleFont(false);
    box.Fill().Solid();
    box.Fill().SetSchemeColor(kLabelFillScheme);
    box.Font().SetSize(kLabelFontSize);
}

// Restores the setting when the screen is done, also when a step fails on the way.
class OverrideScope {
public:
    OverrideScope(std::int16_t& setting, std::int16_t value) : m_setting(setting), m_previous(setting) {
        m_setting = value;
    }
    ~OverrideScope() { m_setting = m_previous; }
    OverrideScope(const OverrideScope&) = delete;
    OverrideScope& operator=(const OverrideScope&) = delete;

private:
    std::int16_t& m_setting;
    std::int16_t m_previous;
};

} // namespace

void CopyGraphsToSheets(ReportContext& context, const FileCounts& counts, const MarkerSummary& summary,
                        const MarkerTable& markers, const LogXAxisTable& logRanges) {
    excel::Workbook& workbook = context.workbook;
    context.excel.SetDisplayAlerts(false);
    // Chart sheets follow "Report" in screen order; screens without traces have none.
    excel::Sheet* previous = &workbook.Sheets("Report");
    for (std::int32_t s = 0; s < counts.screenCount; ++s) {
        excel::ChartSheet* sheet = nullptr;
        if (context.reader.CountTraces(s) > 0) {
            excel::ChartObject& original = ScreenChart(context, s);
            excel::Chart& copy =
                original.Duplicate().Chart().Location(excel::ChartLocation::NewSheet, "Screen" + std::to_string(s + 1));
            sheet = copy.Sheet();
            // The caller's summary is the last screen's; every screen's reference follows its own
            // marker settings, which the reader gives again.
            MarkerSummary own = summary;
            if (s != counts.screenCount - 1) {
                MarkerTable scratch;
                context.reader.ReadMarkers(scratch, s, own);
            }
            if (own.markerMode == kDeltaMarkers && own.fixedReference != kFalse) {
                const MarkerInfo& reference = markers.At(s, own.referenceMarker);
                sheet->Activate();
                MarkReferencePoint(copy, reference, counts);
                MarkReferencePoint(original.Chart(), reference, counts);
                sheet->Activate();
            }
            sheet->Move(excel::Placement::After, *previous);
            previous = sheet;
        }

        const LogXAxisRange& logRange = logRanges[s];
        std::int16_t& override = context.settings.XAxisLinearOverride;
        // A start below zero cannot be shown on a logarithmic axis without the floor: the chart
        // sheet then labels the axis ends itself.
        const bool forced = context.settings.LogAxisFloorOn == 0 && logRange.startBelowZero != kFalse;
        OverrideScope scope(override, forced ? std::int16_t{1} : override);
        // Only a screen with its own chart sheet gets the labels.
        if (sheet != nullptr && logRange.logAxis != kFalse && override != 0) {
            AddAxisEndLabel(sheet->Chart(), kStartLabelLeft, logRange.startScaled);
            AddAxisEndLabel(sheet->Chart(), kStopLabelLeft, logRange.stopScaled);
        }
    }
    context.excel.SetDisplayAlerts(true);
}

void MarkReferencePoint(excel::Chart& chart, const MarkerInfo& marker, const FileCounts& counts) {
    const excel::PlotArea& plot = chart.PlotArea();
    const std::int32_t left = RoundToInt32(plot.InsideLeft());
    const std::int32_t width = RoundToInt32(plot.InsideWidth());
    const std::int32_t top = RoundToInt32(plot.InsideTop());
    const std::int32_t height = RoundToInt32(plot.InsideHeight());

    const std::int32_t x = RoundToInt32(
        Quotient(marker.markerPoint, counts.pointsPerTrace - 1, "the reference mark's position (points per trace)") *
            width +
        left);
    // The marker's level placed on the value axis, the top of the plot area being its maximum.
    const excel::Axis& yAxis = chart.Axes(excel::AxisType::Value);
    const double maximum = yAxis.MaximumScale();
    const double minimum = yAxis.MinimumScale();
    const std::int32_t y = RoundToInt32(
        Quotient(maximum - marker.markerYDisplay, maximum - minimum, "the reference mark's level (Y axis range)") *
            height +
        top);

    chart.Shapes().AddShape(excel::AutoShapeType::Sun, x - kMarkSize / 2, y - kMarkSize / 2, kMarkSize, kMarkSize);
    excel::Shape& label =
        chart.Shapes().AddLabel(excel::TextOrientation::Vertical, x, y - kMarkSize / 2, kLabelBoxSize, kLabelBoxSize);
    label.SetText("R");
}

} // namespace vantrel
