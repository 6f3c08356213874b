#include "charts/trace_series.h"

#include "charts/chart_access.h"
#include "excel/application.h"
#include "excel/sheet.h"
#include "excel/workbook.h"
#include "reader/records.h"
#include "reader/source_reader.h"
#include "run/status.h"

#include <string>

namespace vantrel {

namespace {

// Each trace owns four columns of "Raw Data" from 4t + 9: level in display units, level as read,
// an unused column and a narrow separator.
constexpr int kFirstTraceColumn = 9;
constexpr int kColumnsPerTrace = 4;
constexpr double kTraceColumnWidth = 12;
constexpr double kSeparatorWidth = 1;

// X values in display units, and the positions on a logarithmic axis drawn as a linear one.
constexpr int kXColumn = 6;
constexpr int kLinearOverrideXColumn = 7;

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
    int column = kColumnsPerTrace * t + kFirstTraceColumn;
    for (int i = 0; i < kColumnsPerTrace - 1; ++i)
        rawData.Columns(column + i).SetColumnWidth(kTraceColumnWidth);
    rawData.Columns(column + kColumnsPerTrace - 1).SetColumnWidth(kSeparatorWidth);

    // A log-scaled dB screen plots the level as read, which is what the instrument's dB axis shows.
    if (config.logScale != kFalse && config.unitCode < kFirstLinearUnitCode)
        ++column;

    int startRow = firstRow;
    if (config.logXAxis != kFalse) {
        int xColumn = kXColumn;
        if (context.settings.XAxisLinearOverride != 0) {
            xColumn = kLinearOverrideXColumn;
        } else if ((config.xStartBelowZero & context.settings.LogAxisFloorOn) != 0) {
            // Points below the floor cannot be drawn on the logarithmic axis. The floor row is only
            // meaningful inside this screen's block: when no point reached the floor it still holds
            // an earlier screen's row (or none), and the whole block is plotted.
            if (context.logAxisFirstRow >= firstRow && context.logAxisFirstRow <= lastRow)
                startRow = context.logAxisFirstRow;
        }
        xRange = rawData.Range(rawData.Cells(startRow, xColumn), rawData.Cells(lastRow, xColumn));
    }
    // The markers of the screen are drawn on the series' points, which now start startRow - firstRow
    // points into the trace.
    SetSeriesRowOffset(context, s, startRow - firstRow);
    const excel::Range yValues = rawData.Range(rawData.Cells(startRow, column), rawData.Cells(lastRow, column));

    context.status.ShowStatus("Adding trace " + std::string(TraceLetter(t)) + " to the graph");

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
