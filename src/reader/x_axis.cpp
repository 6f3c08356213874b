#include "common/checked.h"
#include "reader/digital_functions.h"
#include "reader/reader_support.h"
#include "reader/source_reader.h"

#include <cmath>

namespace vantrel {

using namespace reader_support;

namespace {

// Finite, naming the screen; the name is built only for the error, as the X values pass here
// point by point.
double FiniteOnScreen(double value, const char* what, std::int32_t screen) {
    if (std::isfinite(value))
        return value;
    return Finite(value, std::string(what) + " of screen " + std::to_string(screen));
}

} // namespace

std::int16_t SourceReader::ComputeXValues(std::int32_t screen, TraceData& data) const {
    const int points = m_pointCount;
    if (points <= 0)
        return 0;
    CheckPointCount(points);
    const DigitalSettings& digital = m_digital[screen];
    const ScreenValues& values = m_screenValues[screen];
    const bool digitalScreen = digital.digitalMode == "ON";
    const bool frequencyAxis = !digitalScreen ? values.span != 0 : IsFrequencyFunction(digital.measurementFunction);
    const double steps = points - 1;
    // With one point every value is 0/0, which has no X position: checked per value below.
    for (int i = 0; i < points; ++i) {
        double x = 0;
        if (frequencyAxis)
            x = ((values.stopFrequency - values.startFrequency) * i) / steps + values.startFrequency;
        else if (!digitalScreen)
            x = (i * values.sweepTime) / steps;
        else
            x = ((digital.stopTime - digital.startTime) * i) / steps + digital.startTime;
        data.pointIndex[static_cast<std::size_t>(i)] = i;
        data.xValues[static_cast<std::size_t>(i)] = FiniteOnScreen(x, "an X value", screen);
    }
    return 0;
}

void SourceReader::SetupXAxisKind(const ScreenConfig& config, std::int32_t screen) {
    ScreenMarkerAxis& markerAxis = m_markerAxes[screen];
    if (config.span != 0) {
        markerAxis.zeroSpan = kFalse;
        m_xAxes[screen].timeAxis = kFalse;
    } else {
        markerAxis.zeroSpan = kTrue;
        XAxisInfo& axis = m_xAxes[screen];
        axis.timeAxis = kTrue;
        axis.xUnit = "sec";
        axis.xFactor = 1;
        axis.xStart = 0;
        axis.xStop = config.sweepTime;
    }
    markerAxis.levelUnit = config.unitText;
}

void SourceReader::SetupLogXAxis(ScreenConfig& config, LogXAxisTable& ranges, std::int32_t screen,
                                 AppSettings& settings, int excelVersion) const {
    if (ScreenParameterView("HS", screen) != "LOG") {
        config.logXAxis = kFalse;
        ranges[screen].logAxis = kFalse;
        return;
    }
    config.logXAxis = kTrue;
    LogXAxisRange& range = ranges[screen];
    range.logAxis = kTrue;
    const ScreenValues& values = m_screenValues[screen];
    const bool modernExcel = excelVersion >= 12;
    if (values.span == 0) {
        range.startScaled = 0;
        range.stopScaled = FiniteOnScreen(m_xAxes[screen].xFactor * values.sweepTime, "the X end", screen);
        range.axisMaximum = DecadeAtOrAbove(range.stopScaled);
        range.axisMinimum = range.axisMaximum / 10;
    } else {
        const double factor = m_scales[screen].frequencyFactor;
        range.startScaled = FiniteOnScreen(values.startFrequency / factor, "the X start", screen);
        range.stopScaled = FiniteOnScreen(values.stopFrequency / factor, "the X end", screen);
        range.axisMaximum = modernExcel ? range.stopScaled : DecadeAtOrAbove(range.stopScaled);
        if (range.startScaled < 0) {
            // A logarithmic axis cannot reach a negative start: it begins at the floor, or a
            // decade below its end.
            if (settings.LogAxisFloorOn != 0)
                range.axisMinimum =
                    FiniteOnScreen(settings.LogAxisFloor / factor, "the logarithmic axis floor", screen);
            else
                range.axisMinimum = (modernExcel ? DecadeAtOrAbove(range.stopScaled) : range.axisMaximum) / 10;
        } else {
            range.axisMinimum = DecadeAtOrBelow(range.startScaled);
        }
        if (settings.XAxisLinearOverride == 0 && !(range.startScaled >= 0)) {
            range.startBelowZero = kTrue;
            if (settings.LogAxisFloorOn == 0)
                settings.XAxisLinearOverride = 1;
        } else {
            range.startBelowZero = kFalse;
        }
    }
    config.xStartBelowZero = range.startBelowZero;
}

} // namespace vantrel
