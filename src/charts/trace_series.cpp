#include "charts/trace_series.h"

#include "charts/chart_access.h"
#include "excel/application.h"
#include "excel/sheet.h"
#include "excel/workbook.h"
#include "reader/records.h"
#include "reader/source_reader.h"
#include "report/raw_data_layout.h"
#include "report/stage_port.h"

#include <string>

namespace vantrel {

namespace {

constexpr double kTraceColumnWidth = 12;
constexpr double kSeparatorWidth = 1;

// Level unit codes below this are the dB units (dBm, dBmV, dBuV, dBuVemf, dBpW).
constexpr std::int32_t kFirstLinearUnitCode = 5;

} // namespace

std::int32_t SeriesBorderWeight(std::int32_t lineWeightIndex) {
    switch (lineWeightIndex) {
    case 0:
        return static_cast<std::int32_t>(excel::BorderWeight::Hairline);
    case 2:
        return static_cast<std::int32_t>(excel::BorderWeight::Medium);
    case 3:
        return static_cast<std::int32_t>(excel::BorderWeight::Thick);
    default:
        return static_cast<std::int32_t>(excel::BorderWeight::Thin);
    }
}

Colour TraceColour(const AppSettings& settings, std::int32_t t) {
    const std::string_view letter = TraceLetter(t);
    if (letter == "B")
        return settings.TraceColorB;
    if (letter == "C")
        return settings.TraceColorC;
    if (letter == "M")
        return settings.TraceColorM;
    if (letter == "O")
        return settings.TraceColorO;
    return settings.TraceColorA;
}

void AddTraceSeries(ReportContext& context, const ScreenConfig& config, std::int32_t t, excel::Range& xRange,
                    std::int16_t firstRow, std::int16_t lastRow, std::int32_t s) {
    excel::Worksheet& rawData = RawDataSheet(context);
    ScreenRecord& screen = context.screens[s];
    int column = layout::TraceColumn(t);
    for (int i = 0; i < layout::kColumnsPerTrace - 1; ++i)
        rawData.Columns(column + i).SetColumnWidth(kTraceColumnWidth);
    rawData.Columns(column + layout::kColumnsPerTrace - 1).SetColumnWidth(kSeparatorWidth);

    // A log-scaled dB screen plots the level as read, which is what the instrument's dB axis shows.
    if (config.logScale == AxisScale::Logarithmic && config.unitCode < kFirstLinearUnitCode)
        ++column;

    int startRow = firstRow;
    if (screen.logRange.logAxis == AxisScale::Logarithmic) {
        int xColumn = layout::kXValueColumn;
        if (screen.xPlot == XAxisPlot::LinearFromColumnG) {
            xColumn = layout::kLogPositionColumn;
        } else if (screen.xPlot == XAxisPlot::FromFloor) {
            // Points below the floor cannot be drawn on the logarithmic axis. When no point reached
            // the floor (no floor row inside the block), the whole block is plotted.
            if (screen.floorRow >= firstRow && screen.floorRow <= lastRow)
                startRow = screen.floorRow;
        }
        xRange = rawData.Range(rawData.Cells(startRow, xColumn), rawData.Cells(lastRow, xColumn));
    }
    // The markers of the screen are drawn on the series' points, which now start startRow - firstRow
    // points into the trace.
    screen.seriesRowOffset = startRow - firstRow;
    const excel::Range yValues = rawData.Range(rawData.Cells(startRow, column), rawData.Cells(lastRow, column));

    context.port.ShowStatus("Adding trace " + std::string(TraceLetter(t)) + " to the graph");

    excel::ChartObject& object = ScreenChart(context, s);
    context.excel.SetDisplayAlerts(false);
    object.Activate();
    context.excel.SetDisplayAlerts(true);
    excel::Chart& chart = object.Chart();

    chart.SeriesCollection().NewSeries();
    // By position: when the chart already held series, the one just appended is not series t + 1;
    // the surplus is removed when the chart is formatted.
    excel::Series& series = chart.SeriesCollection(t + 1);
    series.SetName("Trace " + std::to_string(t + 1));
    series.SetXValues(xRange);
    series.SetValues(yValues);
    series.Border().SetColor(TraceColour(context.settings, t));
    series.Border().SetWeight(SeriesBorderWeight(context.settings.LineWeightIndex));
}

} // namespace vantrel
