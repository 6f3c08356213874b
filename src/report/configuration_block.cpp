#include "report/configuration_block.h"

#include "common/checked.h"
#include "excel/workbook.h"
#include "reader/digital_functions.h"
#include "reader/source_reader.h"
#include "report/general_info_block.h"
#include "report/report_support.h"
#include "report/stage_port.h"

#include <string>

namespace vantrel {

namespace {

constexpr std::string_view kGeneral = "General";
constexpr std::string_view kThreeDecimals = "0.###";
constexpr std::string_view kTwoDecimals = "0.##";
constexpr std::string_view kVerticalScaleZeroDetail = "Vertical-axis scale is 0";

// A display value with its unit and the number format it is shown with.
struct UnitValue {
    double value = 0;
    std::string unit;
    // Holds views of the format constants above, which last as long as the program, so copying or
    // returning the struct is fine; a format built at run time would need an owning string.
    std::string_view format;
};

// The reference level as the table shows it; the linear "Scale" row of a spectrum screen is
// derived from the same value and unit.
UnitValue ReferenceLevelRow(const ScreenConfig& config, const UnitNames& names) {
    const std::int32_t code = config.unitCode;
    // Codes 0 to 4 index the reader's unit names directly. The lower bound matters because a
    // negative code cast to size_t would become a huge index; such a code falls through to
    // "unknown" instead.
    if (code >= 0 && code <= 4)
        return {config.referenceLevel, std::string(Trim(names[static_cast<std::size_t>(code)])), kTwoDecimals};
    if (code == 5) {
        // Watts and volts are rescaled, so value and unit must be taken together from the same
        // result.
        const ScaledValue watts = FormatWatts(config.referenceLevel);
        return {watts.value, std::string(watts.unit), kThreeDecimals};
    }
    if (code == 6) {
        const ScaledValue volts = FormatVolts(config.referenceLevel);
        return {volts.value, std::string(volts.unit), kThreeDecimals};
    }
    if (code >= 7 && code <= 12)
        return {config.referenceLevel, "dBm", kTwoDecimals};
    return {config.referenceLevel, "unknown", kThreeDecimals};
}

// Keeps the position in one screen's table: each write passes m_row by reference and so moves it
// down one row. The sheet is held by reference and must outlive the writer.
class BlockWriter {
public:
    BlockWriter(excel::Worksheet& sheet, std::int32_t s) : m_sheet(sheet), m_row(layout::ConfigurationRow(s)) {}

    void ScreenRow(std::int32_t s) {
        // Bold is set before the write because WriteLabelledValue moves m_row on to the next row.
        m_sheet.Range(m_row, 1, m_row, 2).Font().SetBold(true);
        WriteLabelledValue(m_sheet, m_row, 1, "Screen", report_support::ScreenNumberText(s), "##");
    }
    void Text(std::string_view label, std::string_view value) {
        WriteLabelledValue(m_sheet, m_row, 1, label, value, kThreeDecimals);
    }
    void Value(std::string_view label, double value, std::string_view unit, std::string_view format) {
        WriteLabelledValueWithUnit(m_sheet, m_row, 1, label, value, unit, format);
    }
    void Value(std::string_view label, const ScaledValue& v, std::string_view format) {
        Value(label, v.value, v.unit, format);
    }
    void Value(std::string_view label, const UnitValue& v) { Value(label, v.value, v.unit, v.format); }

private:
    excel::Worksheet& m_sheet;
    std::int16_t m_row;
};

// The frequency display unit of a spectrum screen: the coarser of the units of the "Span" and
// "Stop frequency" rows (hertz per display unit).
void FixSpectrumUnits(ScreenRecord& screen, const ScreenConfig& config, const ScaledValue& spanRow,
                      const ScaledValue& stopRow) {
    // With zero span the span row holds the sweep time, so the X axis takes a time unit. A sweep
    // of 0.02 s displayed as 20 gives a factor of 1000 display units per second; a sweep time of 0
    // throws.
    if (config.span == 0) {
        XAxisInfo& axis = screen.xAxis;
        axis.xUnit = spanRow.unit;
        axis.xFactor = Quotient(spanRow.value, config.sweepTime, "the time-axis factor (display value / sweep time)");
    }
    // A displayed span of 0 gives factor 0 instead of a division by 0. A zero span gives 0 too, so
    // the positive stop factor wins below.
    const double spanFactor = spanRow.value == 0 ? 0 : config.span / spanRow.value;
    const double stopFactor =
        Quotient(config.stopFrequency, stopRow.value, "the frequency factor (stop frequency / display value)");
    DisplayScales& scales = screen.scales;
    // The larger number of hertz per display unit is the coarser unit. A span of 5,000,000 Hz
    // displayed as 5 gives 1e6, a stop of 2,400,000,000 Hz displayed as 2.4 gives 1e9, and the
    // stop row's unit is taken.
    if (spanFactor <= stopFactor) {
        scales.frequencyUnit = stopRow.unit;
        scales.frequencyFactor = stopFactor;
    } else {
        scales.frequencyUnit = spanRow.unit;
        scales.frequencyFactor = spanFactor;
    }
}

std::int32_t WriteSpectrumRows(ReportContext& context, BlockWriter& w, std::int32_t s, const ScreenConfig& config) {
    w.Text("Meas. Function", "Spectrum Analysis");
    w.Value("Center frequency", FormatFrequency(config.centerFrequency), kGeneral);
    const bool zeroSpan = config.span == 0;
    const ScaledValue spanRow = zeroSpan ? FormatTime(config.sweepTime) : FormatFrequency(config.span);
    w.Value("Span", spanRow, zeroSpan ? kThreeDecimals : kGeneral);
    w.Value("Start frequency", FormatFrequency(config.startFrequency), kGeneral);
    const ScaledValue stopRow = FormatFrequency(config.stopFrequency);
    w.Value("Stop frequency", stopRow, kGeneral);
    // Needs both scaled rows, and comes before the early return below, so the frequency units are
    // fixed even when the status is 1.
    FixSpectrumUnits(context.screens[s], config, spanRow, stopRow);
    w.Value("Frequency offset", FormatFrequency(config.frequencyOffset), kGeneral);
    w.Value("Sweep time", FormatTime(config.sweepTime), kThreeDecimals);
    w.Value("RBW", FormatFrequency(config.resolutionBandwidth), kGeneral);
    w.Value("VBW", FormatFrequency(config.videoBandwidth), kGeneral);

    const UnitValue reference = ReferenceLevelRow(config, context.reader.Units());
    w.Value("Reference level", reference);
    if (config.divisionScale == 0)
        return 1;
    w.Value("Reference offset", config.referenceOffset, "dB", kTwoDecimals);
    if (config.logScale == AxisScale::Logarithmic)
        w.Value("Scale", config.divisionScale, "dB/div", kGeneral);
    else
        w.Value("Scale", reference.value / 10, reference.unit + "/div", kTwoDecimals);
    w.Value("Attenuation", config.attenuation, "dB", "##.#");
    return 0;
}

std::int32_t WriteDigitalRows(ReportContext& context, BlockWriter& w, std::int32_t s, const ScreenConfig& config) {
    const SourceReader& reader = context.reader;
    const DigitalSettings& digital = reader.Digital(s);
    DisplayScales& scales = context.screens[s].scales;
    // The digital settings hold their times in microseconds.
    constexpr double kMicro = 1000000;
    const bool frequencyAxis = IsFrequencyFunction(digital.measurementFunction);

    w.Text("Meas. Function", digital.measurementFunction);
    w.Value("Center frequency", FormatFrequency(config.centerFrequency), kGeneral);
    w.Value("Span",
            frequencyAxis ? FormatFrequency(digital.captureBandwidth) : FormatTime(digital.horizontalScale / kMicro),
            kGeneral);
    w.Value("Start time", FormatTime(digital.startTime / kMicro), kGeneral);
    const ScaledValue stopTime = FormatTime(digital.stopTime / kMicro);
    w.Value("Stop time", stopTime, kGeneral);
    scales.timeUnit = stopTime.unit;
    // Display units per second, matched to the unit just stored: 0.005 s times 1000 is 5 msec. A
    // unit other than these two counts as whole seconds.
    scales.timeFactor = stopTime.unit == "usec" ? 1000000 : stopTime.unit == "msec" ? 1000 : 1;
    w.Value("Capture time", FormatTime(digital.captureTime / kMicro), kGeneral);
    w.Value("Capture BW", FormatFrequency(digital.captureBandwidth), kGeneral);
    if (frequencyAxis) {
        // The X axis of these functions is frequency, shown in the stop frequency's unit
        // (display units per hertz).
        const ScaledValue stop = FormatFrequency(config.stopFrequency);
        // Replaces the time unit and factor set above, so this must stay after them. A stop of
        // 2.4e9 Hz displayed as 2.4 gives 1e-9, the inverse direction of the hertz per display
        // unit used for spectrum screens.
        scales.timeUnit = stop.unit;
        scales.timeFactor =
            Quotient(stop.value, config.stopFrequency, "the frequency-axis factor (display value / stop frequency)");
    }

    w.Value("Reference level", ReferenceLevelRow(config, reader.Units()));
    // Leaves before the vertical factor and unit are set; the horizontal ones are already in
    // place.
    if (config.divisionScale == 0)
        return 1;
    // Frequency and voltage scales are shown in engineering form, and the trace levels are
    // divided into the same unit; other units stand as read.
    ScaledValue scale{config.divisionScale, config.unitText};
    scales.verticalFactor = 1;
    if (config.unitText == "Hz" || config.unitText == "V") {
        scale = config.unitText == "Hz" ? FormatFrequency(config.divisionScale) : FormatVolts(config.divisionScale);
        // A scale of 0.02 V displayed as 20 gives 0.001, and a trace level of 0.05 V divided by
        // that reads 50 in the same unit.
        scales.verticalFactor =
            Quotient(config.divisionScale, scale.value, "the vertical factor (scale / display value)");
    }
    scales.verticalUnit = scale.unit;
    w.Value("Scale", scale.value, std::string(scale.unit) + "/div", kGeneral);
    w.Value("Attenuation", config.attenuation, "dB", "##.#");
    return 0;
}

} // namespace

// The row moves only after all three cells are written, so successive calls stack, and an
// exception from a cell leaves the caller's row where it was.
void WriteLabelledValueWithUnit(excel::Worksheet& sheet, std::int16_t& row, std::int16_t column, std::string_view label,
                                double value, std::string_view unit, std::string_view format) {
    sheet.Cells(row, column).SetValue(label);
    excel::Range cell = sheet.Cells(row, column + 1);
    cell.SetValue(value);
    cell.SetNumberFormat(format);
    sheet.Cells(row, column + 2).SetValue(Trim(unit));
    row = layout::Int16(row + 1);
}

std::int32_t WriteConfigurationBlock(ReportContext& context, std::int32_t s, const ScreenConfig& config) {
    // Reached first, so a screen outside the reader's tables fails before anything is written.
    const bool digitalScreen = report_support::IsDigitalScreen(context.reader.Digital(s));
    excel::Worksheet& sheet = context.workbook.ActiveWorksheet();
    BlockWriter w(sheet, s);
    // The printed report gives every screen's block, with the chart and marker list beside it,
    // a page of its own, so that no chart is cut in two. The page begins one row above the block:
    // the chart's top edge lies on the block's first row boundary, and a break right there prints
    // that edge at the foot of the page before.
    if (s > 0 && sheet.Name() == "Report")
        sheet.HPageBreaks().Add(sheet.Cells(layout::ConfigurationRow(s) - 1, 1));
    w.ScreenRow(s);
    const std::int32_t status =
        digitalScreen ? WriteDigitalRows(context, w, s, config) : WriteSpectrumRows(context, w, s, config);
    if (status != 0)
        context.port.SetErrorDetail(kVerticalScaleZeroDetail);
    return status;
}

} // namespace vantrel
