/*
 * Decides how a screen's X axis is shown and keeps the result in its ScreenRecord. The steps build
 * on each other: the record is started from the configuration, the axis decision then needs its
 * display factors filled in, and the floor placement acts only on a plot kind that the decision
 * has chosen.
 */
#include "report/screen_record.h"

#include "common/checked.h"
#include "reader/axis_decades.h"
#include "reader/source_reader.h"
#include "report/raw_data_layout.h"
#include "settings/app_settings.h"

#include <string>

namespace vantrel {

ScreenRecord StartScreenRecord(const ScreenConfig& config) {
    ScreenRecord screen;
    screen.scales = LevelScales(config);
    // A span other than 0 leaves the unit, factor, start and stop of xAxis at their defaults, as
    // they are set for a time axis only.
    if (config.span != 0) {
        screen.markerAxis.zeroSpan = XAxisKind::Frequency;
        screen.xAxis.timeAxis = XAxisKind::Frequency;
    } else {
        screen.markerAxis.zeroSpan = XAxisKind::Time;
        screen.xAxis.timeAxis = XAxisKind::Time;
        screen.xAxis.xUnit = "sec";
        screen.xAxis.xFactor = 1;
        screen.xAxis.xStart = 0;
        screen.xAxis.xStop = config.sweepTime;
    }
    screen.markerAxis.levelUnit = config.unitText;
    return screen;
}

void DecideXAxis(ScreenRecord& screen, const SourceReader& reader, std::int32_t s, const AppSettings& settings,
                 int excelVersion) {
    LogXAxisRange& range = screen.logRange;
    // A linear axis returns before any limit is computed, so the other fields of logRange keep
    // their earlier values.
    if (reader.GetScreenParameter("HS", s) != "LOG") {
        range.logAxis = AxisScale::Linear;
        screen.xPlot = XAxisPlot::Values;
        return;
    }
    range.logAxis = AxisScale::Logarithmic;
    const ScreenValues& values = reader.ScreenCopy(s);
    const bool modernExcel = excelVersion >= 12;
    // A zero span starts at 0, so it leaves the record's flag as it stands.
    bool belowZero = range.startBelowZero != kFalse;
    if (values.span == 0) {
        range.startScaled = 0;
        range.stopScaled = FiniteOnScreen(screen.xAxis.xFactor * values.sweepTime, "the X end", s);
        range.axisMaximum = DecadeAtOrAbove(range.stopScaled);
        // The start of 0 has no place on a logarithmic axis, so the axis shows one decade: a
        // maximum of 100 gives a minimum of 10.
        range.axisMinimum = range.axisMaximum / 10;
    } else {
        const double factor = screen.scales.frequencyFactor;
        range.startScaled = FiniteOnScreen(values.startFrequency / factor, "the X start", s);
        range.stopScaled = FiniteOnScreen(values.stopFrequency / factor, "the X end", s);
        // From version 12 on the axis ends exactly at the stop; earlier versions get a full
        // decade.
        range.axisMaximum = modernExcel ? range.stopScaled : DecadeAtOrAbove(range.stopScaled);
        if (range.startScaled < 0) {
            // A logarithmic axis cannot reach a negative start: it begins at the floor, or a
            // decade below its end.
            if (settings.LogAxisFloorOn != 0)
                range.axisMinimum = FiniteOnScreen(settings.LogAxisFloor / factor, "the logarithmic axis floor", s);
            else
                range.axisMinimum = DecadeAtOrAbove(range.stopScaled) / 10;
        } else {
            range.axisMinimum = DecadeAtOrBelow(range.startScaled);
        }
        // A saved override already draws the axis linear, so nothing starts below zero then.
        belowZero = settings.XAxisLinearOverride == 0 && !(range.startScaled >= 0);
        range.startBelowZero = Flag(belowZero);
    }
    // The override wins over everything else. Without it, a start of -10 gives LinearFromColumnG
    // when the floor is off and FromFloor when it is on.
    if (settings.XAxisLinearOverride != 0 || (belowZero && settings.LogAxisFloorOn == 0))
        screen.xPlot = XAxisPlot::LinearFromColumnG;
    else if (belowZero)
        screen.xPlot = XAxisPlot::FromFloor;
    else
        screen.xPlot = XAxisPlot::Values;
}

void PlaceLogAxisFloor(ScreenRecord& screen, const AppSettings& settings, const double* xValues, int n,
                       std::int16_t firstRow) {
    if (screen.xPlot != XAxisPlot::FromFloor)
        return;
    for (int i = 0; i < n; ++i) {
        // Compares raw values and stops at the first match in array order; later points are not
        // checked, so the X values are expected to ascend.
        if (xValues[i] >= settings.LogAxisFloor) {
            screen.logRange.axisMinimum =
                DecadeAtOrBelow(Quotient(xValues[i], screen.scales.frequencyFactor, "the logarithmic-axis floor"));
            // With firstRow 12, a match at index 4 gives row 16.
            screen.floorRow = layout::Int16(firstRow + i);
            return;
        }
    }
}

} // namespace vantrel
