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

} // namespace

void CopyGraphsToSheets(ReportContext& context, const FileCounts& counts, const MarkerTable& markers) {
    excel::Workbook& workbook = context.workbook;
    context.excel.SetDisplayAlerts(false);
    // Chart sheets follow "Report" in screen order; screens without traces have none.
    excel::Sheet* previous = &workbook.Sheets("Report");
    for (std::int32_t s = 0; s < counts.screenCount; ++s) {
        excel::ChartSheet* sheet = nullptr;
        const ScreenRecord& screen = context.screens[s];
        if (screen.traceCount > 0) {
            excel::ChartObject& original = ScreenChart(context, s);
            excel::Chart& copy =
                original.Duplicate().Chart().Location(excel::ChartLocation::NewSheet, "Screen" + std::to_string(s + 1));
            sheet = copy.Sheet();
            // Every screen's reference follows its own marker settings.
            const MarkerSummary& own = screen.markerSummary;
            if (own.markerMode == kDeltaMarkers && own.fixedReference == ReferenceMode::Fixed) {
                const MarkerInfo& reference = markers.At(s, own.referenceMarker);
                sheet->Activate();
                MarkReferencePoint(copy, reference, counts);
                MarkReferencePoint(original.Chart(), reference, counts);
                sheet->Activate();
            }
            sheet->Move(excel::Placement::After, *previous);
            previous = sheet;
        }

        // A logarithmic axis drawn linear shows no true X values: the chart sheet labels the axis
        // ends itself. Only a screen with its own chart sheet gets the labels.
        const LogXAxisRange& logRange = screen.logRange;
        if (sheet != nullptr && screen.xPlot == XAxisPlot::LinearFromColumnG) {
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
