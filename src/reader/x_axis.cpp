/*
 * Spreads the points of a trace evenly over the X axis of its screen, which is frequency, sweep
 * time or a digital start-to-stop time. The screen's settings and m_pointCount must be filled in
 * before the call.
 */
#include "common/checked.h"
#include "reader/digital_functions.h"
#include "reader/reader_support.h"
#include "reader/source_reader.h"

namespace vantrel {

using namespace reader_support;

void SourceReader::ComputeXValues(std::int32_t screen, TraceData& data) const {
    const int points = m_pointCount;
    if (points <= 0)
        return;
    CheckPointCount(points);
    const DigitalSettings& digital = m_digital[screen];
    const ScreenValues& values = m_screenValues[screen];
    const bool digitalScreen = digital.digitalMode == "ON";
    // Outside digital mode a span of 0 selects the time axis, which runs from 0 to sweepTime.
    const bool frequencyAxis = !digitalScreen ? values.span != 0 : IsFrequencyFunction(digital.measurementFunction);
    // Counts intervals, not points, so the last point lands on the stop value: 5 points from 100
    // to 200 give 100, 125, 150, 175 and 200.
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
}

} // namespace vantrel
