#include "charts/chart_format.h"

#include "charts/chart_access.h"
#include "common/parse_number.h"
#include "excel/geometry.h"
#include "excel/number_format.h"
#include "excel/sheet.h"
#include "excel/workbook.h"
#include "reader/digital_functions.h"
#include "reader/records.h"
#include "reader/source_reader.h"
#include "report/raw_data_layout.h"
#include "report/report_support.h"
#include "report/stage_port.h"
#include "settings/app_settings.h"

#include <cmath>
#include <string>

namespace vantrel {

using report_support::IsDigitalScreen;

namespace {

// The chart sits beside the screen's configuration block, at its first row.
constexpr int kPlacementColumn = 4; // D: the chart starts halfway across it
constexpr double kChartWidth = 280;
constexpr double kChartHeight = 200;

// The marker list beside the chart starts in column J, so column I, the last one the chart reaches
// into, is widened until column J starts at least this far right of the chart.
constexpr double kMarkerListClearance = 6;

// The start and stop labels that replace a logarithmic X axis drawn from its substitute column.
// The first screen's sit under its plot area at this top; every other screen's keep the same
// place relative to their own chart. Across, each is centred under its end of the plot area.
constexpr double kLabelTopBase = 285;
constexpr double kLabelWidth = 35;
constexpr double kLabelHeight = 20;

// Display factors are per second; digital times are kept in microseconds.
constexpr double kMicrosecondsPerSecond = 1000000;

// Y tick labels get more decimals as the axis range shrinks.
constexpr double kTwoDecimalsBelow = 0.9;
constexpr double kOneDecimalBelow = 9.0;

struct ChartAxisScale {
    double minimum = 0;
    double maximum = 0;
    double minorUnit = 0;
    double majorUnit = 0;
};

std::string YAxisTitle(const SourceReader& reader, const ScreenConfig& config, const VerticalRange& range,
                       const DisplayScales& scales, std::string_view tableUnit) {
    if (config.unitCode < reader.UnitCodeMin() || config.unitCode > reader.UnitCodeMax())
        return "Level (dBm)";
    if (range.top != range.bottom) {
        // A digital screen: the vertical unit comes from its function's scale.
        switch (config.unitCode) {
        case 7:
            return "Freq (" + scales.verticalUnit + ")";
        case 8:
        case 12:
            return "Degree (" + scales.verticalUnit + ")";
        case 10:
            return "Volts (" + scales.verticalUnit + ")";
        default:
            return "Level (" + scales.verticalUnit + ")";
        }
    }
    if (config.unitCode == 6)
        return "Level (" + scales.levelUnit + ")";
    return "Level (" + std::string(tableUnit) + ")";
}

std::string XAxisTitle(const ScreenConfig& config, const DigitalSettings& digital, const DisplayScales& scales,
                       const XAxisInfo& xAxis) {
    if (IsDigitalScreen(digital))
        return (IsFrequencyFunction(digital.measurementFunction) ? "Frequency (" : "Time (") + scales.timeUnit + ")";
    if (config.span != 0)
        return "Frequency (" + scales.frequencyUnit + ")";
    return "Time (" + xAxis.xUnit + ")";
}

ChartAxisScale XAxisScale(const ScreenConfig& config, const DigitalSettings& digital, const DisplayScales& scales,
                          const XAxisInfo& xAxis, std::int32_t s) {
    const std::string screen = ScreenName(s);
    ChartAxisScale scale;
    if (IsDigitalScreen(digital) && IsFrequencyFunction(digital.measurementFunction)) {
        scale.minimum = Finite(scales.timeFactor * config.startFrequency, "the X minimum of " + screen);
        scale.maximum = Finite(scales.timeFactor * config.stopFrequency, "the X maximum of " + screen);
        scale.minorUnit = (scale.maximum - scale.minimum) / 10;
        scale.majorUnit = (scale.maximum - scale.minimum) / 2;
    } else if (IsDigitalScreen(digital)) {
        const std::string what =
            "the X scale of " + screen + " (time factor " + excel::FormatGeneral(scales.timeFactor) + ")";
        const double f = Quotient(kMicrosecondsPerSecond, scales.timeFactor, what);
        const double width = digital.stopTime - digital.startTime;
        scale.minimum = Quotient(digital.startTime, f, what);
        scale.maximum = Quotient(digital.stopTime, f, what);
        scale.minorUnit = Quotient(width, f * 10, what);
        scale.majorUnit = Quotient(width, f + f, what);
    } else if (config.span == 0) {
        scale.maximum = Finite(xAxis.xFactor * xAxis.xStop, "the X maximum of " + screen);
        scale.minorUnit = scale.maximum / 10;
        // One major step over the whole time axis.
        scale.majorUnit = scale.maximum;
    } else {
        const std::string what =
            "the X scale of " + screen + " (frequency factor " + excel::FormatGeneral(scales.frequencyFactor) + ")";
        scale.minimum = Quotient(config.startFrequency, scales.frequencyFactor, what);
        scale.maximum = Quotient(config.stopFrequency, scales.frequencyFactor, what);
        scale.minorUnit = Quotient(config.span, scales.frequencyFactor * 10, what);
        scale.majorUnit = Quotient(config.span, scales.frequencyFactor * 2, what);
    }
    return scale;
}

// A step of an axis that runs from minimum to maximum. The engine refuses a step that is not
// above 0, in its own terms; the source's numbers make one (a negative span, a reference level
// so large that the divisions below it do not change it), so the message names the axis instead.
double AxisStep(double step, const char* axis, std::int32_t s, double minimum, double maximum) {
    if (!(step > 0))
        throw ArithmeticError(std::string("the ") + axis + " axis of " + ScreenName(s) + " runs from " +
                              excel::FormatGeneral(minimum) + " to " + excel::FormatGeneral(maximum) + " in steps of " +
                              excel::FormatGeneral(step) + ": a step must be above 0");
    return step;
}

void WriteXAxisScale(excel::Axis& axis, const ChartAxisScale& scale, const LogXAxisRange& logRange, std::int32_t s) {
    if (logRange.logAxis == AxisScale::Logarithmic) {
        axis.SetMaximumScale(logRange.axisMaximum);
        axis.SetMinimumScale(logRange.axisMinimum);
        axis.SetMinorUnit(10);
        axis.SetMajorUnit(10);
        axis.SetCrosses(excel::AxisCrosses::Custom);
        axis.SetCrossesAt(logRange.axisMinimum);
        axis.SetScaleType(excel::ScaleType::Logarithmic);
        axis.SetCrossesAt(logRange.axisMinimum);
        return;
    }
    axis.SetMinimumScale(scale.minimum);
    axis.SetMaximumScale(scale.maximum);
    axis.SetMinorUnit(AxisStep(scale.minorUnit, "X", s, scale.minimum, scale.maximum));
    axis.SetMajorUnit(AxisStep(scale.majorUnit, "X", s, scale.minimum, scale.maximum));
    axis.SetCrosses(excel::AxisCrosses::Custom);
    axis.SetCrossesAt(axis.MinimumScale());
}

void ShowYTicks(excel::Axis& axis, excel::TickLabelPosition labels) {
    axis.SetMajorTickMark(excel::TickMark::Cross);
    axis.SetMinorTickMark(excel::TickMark::None);
    axis.SetTickLabelPosition(labels);
}

void WriteYAxisScale(excel::Axis& axis, const ScreenConfig& config, const FileCounts& counts,
                     const VerticalRange& range, const DisplayScales& scales, std::int32_t s) {
    // A digital screen's vertical range comes from its function's scale and position, whatever its
    // level display says: on the linear level scale its values (negative ones too, in the vertical
    // unit of its title) would fall outside the axis.
    if (config.logScale == AxisScale::Logarithmic || range.top != range.bottom) {
        if (range.top != range.bottom) {
            axis.SetMinimumScale(range.bottom);
            axis.SetMaximumScale(range.top);
        } else {
            axis.SetMinimumScale(config.referenceLevel - counts.verticalDivisions * config.divisionScale);
            axis.SetMaximumScale(config.referenceLevel);
        }
        const double extent = axis.MaximumScale() - axis.MinimumScale();
        axis.SetMinorUnitIsAuto(true);
        axis.SetMajorUnit(AxisStep(extent / 10, "Y", s, axis.MinimumScale(), axis.MaximumScale()));
        ShowYTicks(axis, excel::TickLabelPosition::NextToAxis);
        axis.TickLabels().SetNumberFormat(extent < kTwoDecimalsBelow  ? "0.00"
                                          : extent < kOneDecimalBelow ? "0.0"
                                                                      : "0");
    } else if (config.unitCode == 6) {
        const double top = scales.levelFactor * config.referenceLevelDisplay;
        axis.SetMinimumScale(0);
        axis.SetMaximumScale(top);
        axis.SetMinorUnitIsAuto(true);
        axis.SetMajorUnit(AxisStep(top / 10, "Y", s, 0, top));
        ShowYTicks(axis, excel::TickLabelPosition::NextToAxis);
        axis.TickLabels().SetNumberFormat("0");
    } else {
        axis.SetMinimumScale(0);
        axis.SetMaximumScale(config.referenceLevelDisplay);
        axis.SetMinorUnitIsAuto(true);
        axis.SetMajorUnit(AxisStep(config.referenceLevelDisplay / 10, "Y", s, 0, config.referenceLevelDisplay));
        ShowYTicks(axis, excel::TickLabelPosition::None);
    }
    axis.SetCrosses(excel::AxisCrosses::Custom);
    axis.SetCrossesAt(axis.MinimumScale());
}

// Widens column I (never narrows it) so that column J starts clear of a chart whose right edge is
// at chartRight. The width is a whole number of pixels, as every column width is.
void KeepMarkerListClear(excel::Worksheet& report, double chartRight) {
    excel::Column last = report.Columns(layout::kReportMarkerListColumn - 1);
    const double needed = chartRight + kMarkerListClearance - last.Left();
    if (last.Width() >= needed)
        return;
    const int pixels = static_cast<int>(std::ceil(needed / excel::kPointsPerPixel - 1e-9));
    last.SetColumnWidth(excel::CharsForPixels(pixels));
}

// Two decimals, a half going to the even neighbour.
double RoundToHundredths(double value) {
    return RoundHalfEven(value * 100) / 100;
}

void AddAxisEndLabel(excel::Worksheet& report, double left, double top, double value) {
    excel::Shape& box =
        report.Shapes().AddTextbox(excel::TextOrientation::Horizontal, left, top, kLabelWidth, kLabelHeight);
    box.SetText(RoundToHundredths(value));
    box.SetHorizontalAlignment(excel::HorizontalAlignment::Center);
    box.Fill().SetTransparency(0.0);
    box.Fill().SetVisible(false);
    box.Line().SetVisible(false);
}

} // namespace

void FormatScreenChart(ReportContext& context, const ScreenConfig& config, const FileCounts& counts,
                       std::string_view tableUnit, std::int32_t s, std::int32_t traceCount) {
    context.port.ShowStatus("Formatting the graph");

    excel::Worksheet& report = ReportSheet(context);
    excel::ChartObject& object = ScreenChart(context, s);
    excel::Chart& chart = object.Chart();

    // A chart that held series before its traces were added keeps only the first traceCount, which
    // are the ones the traces configured.
    excel::SeriesCollection& series = chart.SeriesCollection();
    for (int n = series.Count(); n > traceCount && n >= 1; --n)
        series.Item(n).Delete();

    const SourceReader& reader = context.reader;
    const ScreenRecord& screen = context.screens[s];
    const DisplayScales& scales = screen.scales;
    const VerticalRange range = reader.DigitalVerticalRange(s, scales.verticalFactor);
    const DigitalSettings& digital = reader.Digital(s);
    const XAxisInfo& xAxisInfo = screen.xAxis;
    const LogXAxisRange& logRange = screen.logRange;

    chart.SetHasTitle(true);
    chart.ChartTitle().SetText("Screen " + std::to_string(s + 1) + " Traces");
    excel::Axis& xAxis = chart.Axes(excel::AxisType::Category);
    excel::Axis& yAxis = chart.Axes(excel::AxisType::Value);
    xAxis.SetHasTitle(true);
    xAxis.AxisTitle().SetText(XAxisTitle(config, digital, scales, xAxisInfo));
    yAxis.SetHasTitle(true);
    yAxis.AxisTitle().SetText(YAxisTitle(reader, config, range, scales, tableUnit));

    xAxis.SetHasMajorGridlines(false);
    xAxis.SetHasMinorGridlines(true);
    xAxis.MinorGridlines().Border().SetColor(context.settings.DivisionLineColor);
    yAxis.SetHasMajorGridlines(true);
    yAxis.SetHasMinorGridlines(false);
    yAxis.MajorGridlines().Border().SetColor(context.settings.DivisionLineColor);
    chart.ApplyDataLabels(excel::DataLabelsType::None, false);
    chart.SetHasLegend(false);

    // Computed even for a logarithmic axis, which does not use it, so that a bad display factor
    // fails the same way on every screen.
    const ChartAxisScale xScale = XAxisScale(config, digital, scales, xAxisInfo, s);
    WriteXAxisScale(xAxis, xScale, logRange, s);
    WriteYAxisScale(yAxis, config, counts, range, scales, s);

    const double left = report.Columns(kPlacementColumn).Left() + report.Columns(kPlacementColumn).Width() / 2;
    KeepMarkerListClear(report, left + kChartWidth);
    object.SetLeft(left);
    object.SetTop(report.Rows(layout::ConfigurationRow(s)).Top());
    object.SetHeight(kChartHeight);
    object.SetWidth(kChartWidth);
    object.Activate();
    chart.PlotArea().Interior().SetColor(context.settings.PlotAreaColor);

    // With the linear override the series are drawn against axis positions, not X values, so the
    // axis would show wrong numbers: it is removed and the true start and stop are printed instead.
    if (screen.xPlot == XAxisPlot::LinearFromColumnG) {
        xAxis.Delete();
        // Measured from the rows the charts start at, not a fixed step per screen: a step fits
        // only one row height and would drift into the plot areas below the first.
        const double top = kLabelTopBase + report.Rows(layout::ConfigurationRow(s)).Top() -
                           report.Rows(layout::ConfigurationRow(0)).Top();
        // The plot area's ends as the chart's plot layout places them, which follow the chart
        // wherever column B's width puts it.
        const excel::PlotArea& plot = chart.PlotArea();
        const double plotStart = object.Left() + plot.InsideLeft();
        const double plotEnd = plotStart + plot.InsideWidth();
        AddAxisEndLabel(report, plotStart - kLabelWidth / 2, top, logRange.startScaled);
        AddAxisEndLabel(report, plotEnd - kLabelWidth / 2, top, logRange.stopScaled);
    }
}

} // namespace vantrel
