#include "report/raw_data_columns.h"

#include "common/checked.h"
#include "excel/value_table.h"
#include "excel/workbook.h"
#include "reader/digital_functions.h"
#include "reader/source_reader.h"
#include "report/general_info_block.h"
#include "report/report_support.h"

#include <string>

namespace vantrel {

using report_support::Int16;
using report_support::RequireDivisor;

namespace {

constexpr std::int32_t kXBlock = -1;
constexpr int kXBlockColumn = 5;

// How the X values of a screen turn into display units.
enum class XScaling { TimeAxis, Frequency, DigitalFrequency, DigitalTime };

XScaling XScalingOf(const SourceReader& reader, std::int32_t s) {
    const DigitalSettings& digital = reader.Digital(s);
    if (!report_support::IsDigitalScreen(digital))
        return reader.XAxis(s).timeAxis != 0 ? XScaling::TimeAxis : XScaling::Frequency;
    return IsFrequencyFunction(digital.measurementFunction) ? XScaling::DigitalFrequency : XScaling::DigitalTime;
}

std::string_view XUnitOf(const SourceReader& reader, std::int32_t s) {
    switch (XScalingOf(reader, s)) {
    case XScaling::TimeAxis:
        return reader.XAxis(s).xUnit;
    case XScaling::Frequency:
        return reader.Scales(s).frequencyUnit;
    case XScaling::DigitalFrequency:
    case XScaling::DigitalTime:
        break;
    }
    return reader.Scales(s).timeUnit;
}

// Fills the X block: point number, X in display units, and (columns == 3, spectrum only) the
// point's position on the logarithmic axis.
void FillXBlock(excel::ValueTable& table, const SourceReader& reader, std::int32_t s, const double* pointIndex,
                const double* xValues, const LogXAxisRange* logPositions) {
    const int n = table.Rows();
    const XScaling scaling = XScalingOf(reader, s);
    const DisplayScales& scales = reader.Scales(s);
    if (scaling == XScaling::Frequency)
        RequireDivisor(scales.frequencyFactor, "the X values (frequency factor)");
    const double multiplier = scaling == XScaling::TimeAxis ? reader.XAxis(s).xFactor : scales.timeFactor;
    for (int i = 0; i < n; ++i) {
        double x = xValues[i];
        switch (scaling) {
        case XScaling::Frequency:
            x = x / scales.frequencyFactor;
            break;
        case XScaling::DigitalTime:
            // The digital X values are in microseconds.
            x = x * multiplier / 1000000;
            break;
        case XScaling::TimeAxis:
        case XScaling::DigitalFrequency:
            x = x * multiplier;
            break;
        }
        table.SetNumber(i, 0, pointIndex[i]);
        table.SetNumber(i, 1, x);
    }
    if (!logPositions)
        return;
    const LogXAxisRange& r = *logPositions;
    const double width = r.stopScaled - r.startScaled;
    RequireDivisor(width, "the logarithmic-axis positions (X extent)");
    const double span = r.axisMaximum - r.axisMinimum;
    for (int i = 0; i < n; ++i) {
        const double x = table.Get(i, 1).number;
        table.SetNumber(i, 2, (x - r.startScaled) * span / width + r.axisMinimum);
    }
}

void FillTraceBlock(excel::ValueTable& table, const SourceReader& reader, std::int32_t s, const double* levels,
                    const double* levelsCopy) {
    const int n = table.Rows();
    const DisplayScales& scales = reader.Scales(s);
    if (report_support::IsDigitalScreen(reader.Digital(s))) {
        const double factor = scales.verticalFactor;
        RequireDivisor(factor, "the trace levels (vertical factor)");
        for (int i = 0; i < n; ++i) {
            table.SetNumber(i, 0, levels[i] / factor);
            table.SetNumber(i, 1, levelsCopy[i]);
        }
    } else {
        const double factor = scales.levelFactor;
        for (int i = 0; i < n; ++i) {
            table.SetNumber(i, 0, levels[i] * factor);
            table.SetNumber(i, 1, levelsCopy[i]);
        }
    }
}

// A spectrum screen whose logarithmic X axis would start below zero begins at the first point
// that reaches the floor: the axis minimum is that point's decade and the series start there.
void ApplyLogAxisFloor(ReportContext& context, std::int32_t s, const double* xValues, int n, std::int16_t firstRow,
                       LogXAxisRange& range) {
    const AppSettings& settings = context.settings;
    if (range.logAxis == 0 || range.startBelowZero == 0 || settings.LogAxisFloorOn == 0)
        return;
    for (int i = 0; i < n; ++i) {
        if (xValues[i] >= settings.LogAxisFloor) {
            const double factor = context.reader.Scales(s).frequencyFactor;
            range.axisMinimum = DecadeAtOrBelow(Quotient(xValues[i], factor, "the logarithmic-axis floor"));
            context.logAxisFirstRow = Int16(firstRow + i);
            return;
        }
    }
}

} // namespace

void WriteRawDataXColumns(ReportContext& context, std::int32_t s, const TraceData& data, const FileCounts& counts,
                          LogXAxisTable& logRanges) {
    context.workbook.Worksheets("Raw Data").Activate();
    WriteRawDataColumns(context, s, kXBlock, data.pointIndex.data(), data.xValues.data(), counts.pointsPerTrace, "",
                        XUnitOf(context.reader, s), logRanges);
}

void WriteRawDataColumns(ReportContext& context, std::int32_t s, std::int32_t t, const double* a, const double* b,
                         std::int32_t pointsPerTrace, std::string_view prefixText, std::string_view unitText,
                         LogXAxisTable& logRanges) {
    const SourceReader& reader = context.reader;
    // Reached first, so a screen outside the reader's tables fails before anything is written.
    const bool digitalScreen = report_support::IsDigitalScreen(reader.Digital(s));
    const int n = pointsPerTrace;
    if (n > kMaxPoints)
        throw IndexOutOfRange("a block holds at most " + std::to_string(kMaxPoints) + " points, not " +
                              std::to_string(n));
    const bool xBlock = t == kXBlock;
    const std::int16_t base = Int16((static_cast<std::int64_t>(n) + 6) * s + 9);
    const std::int16_t c = Int16(4 * (static_cast<std::int64_t>(t) + 1) + kXBlockColumn);
    const std::int16_t firstRow = Int16(base + 3);
    excel::Worksheet& sheet = context.workbook.ActiveWorksheet();

    std::int16_t row = base;
    std::string header;
    if (xBlock) {
        sheet.Range(base, c, base, c + 1).Font().SetBold(true);
        WriteLabelledValue(sheet, row, c, "Screen ", report_support::ScreenNumberText(s), "0.###");
        header = "X";
    } else {
        header = "Y(" + std::string(TraceLetter(t)) + ")";
    }
    row = Int16(base + 2);
    sheet.Range(row, c, row, c + 1).Font().SetBold(true);
    WriteLabelledValue(sheet, row, c, header + " raw " + std::string(prefixText), header + " " + std::string(unitText),
                       "0.###");

    LogXAxisRange* logRange = nullptr;
    int columns = 2;
    if (xBlock) {
        LogXAxisRange& range = logRanges[s];
        if (!digitalScreen)
            ApplyLogAxisFloor(context, s, b, n, firstRow, range);
        // The positions on the logarithmic axis are plotted only when the axis is drawn linear
        // over them; a digital screen gets the column, left empty.
        if (range.logAxis != 0 && context.settings.XAxisLinearOverride != 0) {
            columns = 3;
            if (!digitalScreen)
                logRange = &range;
        }
    }
    if (n <= 0)
        return;

    excel::ValueTable table(n, columns);
    if (xBlock)
        FillXBlock(table, reader, s, a, b, logRange);
    else
        FillTraceBlock(table, reader, s, a, b);
    sheet.Range(firstRow, c, Int16(firstRow + n - 1), c + columns - 1).SetValues(table);
}

} // namespace vantrel
