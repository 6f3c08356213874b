/*
 * Computes the cells of a screen's value block from its raw points, using the scales in the screen
 * record. The X writer has to run before the trace writer, because it activates the sheet that the
 * trace writer then finds active. Both check the screen and the point count, write the headers,
 * stop there when there are no points, and otherwise fill a table in memory that reaches the sheet
 * in one assignment. Rows follow from the screen number and point count alone, so calls for one
 * file must pass the same count or the blocks may overlap.
 */
#include "report/raw_data_columns.h"

#include "common/checked.h"
#include "excel/value_table.h"
#include "excel/workbook.h"
#include "reader/digital_functions.h"
#include "reader/source_reader.h"
#include "report/general_info_block.h"
#include "report/raw_data_layout.h"
#include "report/report_support.h"
#include "report/screen_record.h"

#include <string>

namespace vantrel {

using layout::Int16;
using report_support::RequireDivisor;

namespace {

// How the X values of a screen turn into display units.
enum class XScaling { TimeAxis, Frequency, DigitalFrequency, DigitalTime };

// The measurement function counts only on a digital screen; any other screen goes by its time-axis
// kind, which StartScreenRecord sets to Time for a zero span.
XScaling XScalingOf(const DigitalSettings& digital, const ScreenRecord& screen) {
    if (!report_support::IsDigitalScreen(digital))
        return screen.xAxis.timeAxis == XAxisKind::Time ? XScaling::TimeAxis : XScaling::Frequency;
    return IsFrequencyFunction(digital.measurementFunction) ? XScaling::DigitalFrequency : XScaling::DigitalTime;
}

// Has to name the unit that FillXBlock scales to, so a change to either switch needs the matching
// change in the other. Both digital scalings share the time unit, just as they share the time
// factor there.
std::string_view XUnitOf(XScaling scaling, const ScreenRecord& screen) {
    switch (scaling) {
    case XScaling::TimeAxis:
        return screen.xAxis.xUnit;
    case XScaling::Frequency:
        return screen.scales.frequencyUnit;
    case XScaling::DigitalFrequency:
    case XScaling::DigitalTime:
        break;
    }
    return screen.scales.timeUnit;
}

// Fills the X block: point number, X in display units, and (columns == 3, spectrum only) the
// point's position on the logarithmic axis.
void FillXBlock(excel::ValueTable& table, XScaling scaling, const ScreenRecord& screen, const double* pointIndex,
                const double* xValues, const LogXAxisRange* logPositions) {
    const int n = table.Rows();
    const DisplayScales& scales = screen.scales;
    // Only this scaling divides by a factor from the record; the others multiply, so a frequency
    // factor of 0 does not stop a time or digital screen.
    if (scaling == XScaling::Frequency)
        RequireDivisor(scales.frequencyFactor, "the X values (frequency factor)");
    // Not used for Frequency, which divides instead.
    const double multiplier = scaling == XScaling::TimeAxis ? screen.xAxis.xFactor : scales.timeFactor;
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
    // Maps the screen's X extent linearly onto the axis limits, so that the start lands on the
    // axis minimum and the stop on the maximum. With an extent of 0 to 20 and limits of 10 to 100,
    // X = 5 gives 5 * 90 / 20 + 10 = 32.5.
    const LogXAxisRange& r = *logPositions;
    const double width = r.stopScaled - r.startScaled;
    RequireDivisor(width, "the logarithmic-axis positions (X extent)");
    const double span = r.axisMaximum - r.axisMinimum;
    for (int i = 0; i < n; ++i) {
        // Read back from the column filled above, because the extent is in display units and the
        // raw X value is not.
        const double x = table.Get(i, 1).number;
        table.SetNumber(i, 2, (x - r.startScaled) * span / width + r.axisMinimum);
    }
}

// The first column gets the display level, the second the copy without any scaling. Digital levels
// are divided by the vertical factor, all others multiplied by the level factor, so the two
// factors cannot be swapped.
void FillTraceBlock(excel::ValueTable& table, bool digitalScreen, const DisplayScales& scales, const double* levels,
                    const double* levelsCopy) {
    const int n = table.Rows();
    if (digitalScreen) {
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

// More points than a block holds fail before anything is written.
void CheckPointCount(std::int32_t pointsPerTrace) {
    if (pointsPerTrace > kMaxPoints)
        throw IndexOutOfRange("a block holds at most " + std::to_string(kMaxPoints) + " points, not " +
                              std::to_string(pointsPerTrace));
}

} // namespace

void WriteRawDataXBlock(ReportContext& context, std::int32_t s, const TraceData& data, std::int32_t pointsPerTrace) {
    context.workbook.Worksheets("Raw Data").Activate();
    // Reached first, so a screen outside the reader's tables fails before anything is written.
    const DigitalSettings& digital = context.reader.Digital(s);
    const bool digitalScreen = report_support::IsDigitalScreen(digital);
    CheckPointCount(pointsPerTrace);
    ScreenRecord& screen = context.screens[s];
    const XScaling scaling = XScalingOf(digital, screen);
    const int n = pointsPerTrace;
    // Screen 1 with 601 points has its top row at (601 + 6) * 1 + 9 = 616, its headers at 618 and
    // its points from 619 to 1219.
    const std::int16_t top = layout::BlockTopRow(s, n);
    const std::int16_t c = layout::kPointNumberColumn;
    const std::int16_t firstRow = layout::FirstPointRow(s, n);
    excel::Worksheet& sheet = context.workbook.ActiveWorksheet();

    std::int16_t row = top;
    sheet.Range(top, c, top, c + 1).Font().SetBold(true);
    WriteLabelledValue(sheet, row, c, "Screen ", report_support::ScreenNumberText(s), "0.###");
    row = Int16(top + 2);
    sheet.Range(row, c, row, c + 1).Font().SetBold(true);
    WriteLabelledValue(sheet, row, c, "X raw ", "X " + std::string(XUnitOf(scaling, screen)), "0.###");

    // The floor is compared with raw frequencies, which a digital screen's X values need not be,
    // so such a screen is left out.
    if (!digitalScreen)
        PlaceLogAxisFloor(screen, context.settings, data.xValues.data(), n, firstRow);
    // The positions on the logarithmic axis are plotted only when the axis is drawn linear over
    // them; a digital screen gets the column, left empty.
    const bool linear = screen.xPlot == XAxisPlot::LinearFromColumnG;
    const int columns = linear ? 3 : 2;
    // A null range makes FillXBlock stop after two columns, which also skips its check of the X
    // extent.
    const LogXAxisRange* logRange = linear && !digitalScreen ? &screen.logRange : nullptr;
    // With no points the range below would end at firstRow - 1, on the header row.
    if (n <= 0)
        return;

    excel::ValueTable table(n, columns);
    // The arrays are passed as plain pointers and read up to n, so data must hold at least n
    // entries in each.
    FillXBlock(table, scaling, screen, data.pointIndex.data(), data.xValues.data(), logRange);
    sheet.Range(firstRow, c, Int16(firstRow + n - 1), c + columns - 1).SetValues(table);
}

void WriteRawDataTraceBlock(ReportContext& context, std::int32_t s, std::int32_t t, const TraceData& data,
                            std::int32_t pointsPerTrace) {
    // Reached first, so a screen outside the reader's tables fails before anything is written.
    const bool digitalScreen = report_support::IsDigitalScreen(context.reader.Digital(s));
    CheckPointCount(pointsPerTrace);
    const ScreenRecord& screen = context.screens[s];
    const int n = pointsPerTrace;
    const std::int16_t top = layout::BlockTopRow(s, n);
    // Trace 0 starts at column 9 and trace 1 at 4 * 1 + 9 = 13; only the first two of a trace's
    // four columns are written here.
    const std::int16_t c = layout::TraceColumn(t);
    const std::int16_t firstRow = layout::FirstPointRow(s, n);
    excel::Worksheet& sheet = context.workbook.ActiveWorksheet();

    // The same offset as in the X block, which keeps all headers of a screen on one row.
    std::int16_t row = Int16(top + 2);
    const std::string header = "Y(" + std::string(TraceLetter(t)) + ")";
    sheet.Range(row, c, row, c + 1).Font().SetBold(true);
    WriteLabelledValue(sheet, row, c, header + " raw " + data.tableUnit, header + " " + data.screenUnit, "0.###");
    if (n <= 0)
        return;

    excel::ValueTable table(n, 2);
    FillTraceBlock(table, digitalScreen, screen.scales, data.levels.data(), data.levelsCopy.data());
    sheet.Range(firstRow, c, Int16(firstRow + n - 1), c + 1).SetValues(table);
}

} // namespace vantrel
