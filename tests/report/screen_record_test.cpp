// The per-screen record: the X-axis kind from the configuration, and the one X-axis decision of a
// screen, whatever the settings say.
#include "report/screen_record.h"

#include "reader/source_builder.h"
#include "reader/source_reader.h"
#include "settings/app_settings.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using testing::SourceBuilder;
using Params = SourceBuilder::Params;

// Runs the real reader over a one-screen XML text, so each record comes from parsed parameters
// rather than hand-filled fields. The settings object lives for the whole test and Load leaves it
// alone, so a setting changed before a second Load still applies after it.
class ScreenRecordTest : public ::testing::Test {
protected:
    // May be called repeatedly in one test: the record is assigned anew each time, so scale
    // factors a test sets by hand must be set after Load, not before. The general information is
    // read before the screen, the same order the shared harness uses.
    void Load(const Params& params) {
        ASSERT_EQ(reader.LoadSourceText("x.xml", SourceBuilder().General("TP", "3").Screen(params).Xml()), 0);
        GeneralInfo info;
        FileCounts counts;
        ASSERT_EQ(reader.ReadGeneralInfo(info, counts), 0);
        ASSERT_EQ(reader.ReadScreenConfig(0, config), 0);
        screen = StartScreenRecord(config);
    }
    SourceReader reader;
    ScreenConfig config;
    ScreenRecord screen;
    AppSettings settings;
};

TEST_F(ScreenRecordTest, ZeroSpanIsATimeAxisInSeconds) {
    Load({{"SP", "0"}, {"SW", "20000"}, {"AUNITS", "dBuV"}});
    EXPECT_EQ(screen.markerAxis.zeroSpan, XAxisKind::Time);
    EXPECT_EQ(screen.markerAxis.levelUnit, "dBuV");
    EXPECT_EQ(screen.xAxis.timeAxis, XAxisKind::Time);
    EXPECT_EQ(screen.xAxis.xUnit, "sec");
    EXPECT_EQ(screen.xAxis.xFactor, 1);
    EXPECT_EQ(screen.xAxis.xStart, 0);
    // SW counts microseconds and the axis seconds: 20000 / 1,000,000 = 0.02.
    EXPECT_DOUBLE_EQ(screen.xAxis.xStop, 0.02);

    // Any span other than zero gives a frequency axis, even 5 Hz; the unit is still empty at this
    // stage.
    Load({{"SP", "5"}});
    EXPECT_EQ(screen.markerAxis.zeroSpan, XAxisKind::Frequency);
    EXPECT_EQ(screen.xAxis.timeAxis, XAxisKind::Frequency);
    EXPECT_EQ(screen.xAxis.xUnit, "");
}

TEST_F(ScreenRecordTest, LogarithmicLimitsAndHowTheSeriesArePlotted) {
    struct Case {
        const char* name;
        const char* start;
        int excelVersion;
        std::int16_t floorOn;
        std::int16_t savedOverride;
        double maximum;
        double minimum;
        std::int16_t belowZero;
        XAxisPlot plot;
    };
    // With a stop of 3e6, version 11 rounds the maximum up to the next power of ten, 1e7, while
    // version 16 keeps 3e6. A negative start cannot stand on a logarithmic axis: with the floor on
    // the minimum is 1000, otherwise it is the power of ten under the stop, 1e6. A saved override,
    // 1 or -1, forces the linear plot and leaves startBelowZero false even for a start of -50.
    const Case cases[] = {
        {"older workbook", "100", 11, 1, 0, 1e7, 100, kFalse, XAxisPlot::Values},
        {"newer workbook", "100", 16, 1, 0, 3e6, 100, kFalse, XAxisPlot::Values},
        {"negative start, floor on", "-50", 11, 1, 0, 1e7, 1000, kTrue, XAxisPlot::FromFloor},
        {"negative start, floor off", "-50", 11, 0, 0, 1e7, 1e6, kTrue, XAxisPlot::LinearFromColumnG},
        {"negative start, floor off, newer", "-50", 16, 0, 0, 3e6, 1e6, kTrue, XAxisPlot::LinearFromColumnG},
        {"negative start, override saved", "-50", 11, 0, 1, 1e7, 1e6, kFalse, XAxisPlot::LinearFromColumnG},
        {"positive start, override saved as -1", "100", 11, 1, -1, 1e7, 100, kFalse, XAxisPlot::LinearFromColumnG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load({{"SP", "2999900"}, {"FA", c.start}, {"FB", "3000000"}, {"HS", "LOG"}});
        // Both settings are written for every case, because the fixture is shared by the loop and
        // would carry over the previous values.
        settings.LogAxisFloorOn = c.floorOn;
        settings.XAxisLinearOverride = c.savedOverride;
        DecideXAxis(screen, reader, 0, settings, c.excelVersion);
        const LogXAxisRange& range = screen.logRange;
        EXPECT_EQ(range.logAxis, AxisScale::Logarithmic);
        EXPECT_DOUBLE_EQ(range.axisMaximum, c.maximum);
        EXPECT_DOUBLE_EQ(range.axisMinimum, c.minimum);
        EXPECT_EQ(range.startBelowZero, c.belowZero);
        EXPECT_EQ(screen.xPlot, c.plot);
    }
}

TEST_F(ScreenRecordTest, LogarithmicLimitsUseTheDisplayFactorAndZeroSpanTime) {
    Load({{"SP", "1"}, {"FA", "100000"}, {"FB", "3000000"}, {"HS", "LOG"}});
    // Frequencies are divided by this factor: 100000 / 1000 = 100 and 3000000 / 1000 = 3000, whose
    // next power of ten is 10000.
    screen.scales.frequencyFactor = 1000;
    DecideXAxis(screen, reader, 0, settings, 11);
    EXPECT_EQ(screen.logRange.startScaled, 100);
    EXPECT_EQ(screen.logRange.stopScaled, 3000);
    EXPECT_EQ(screen.logRange.axisMaximum, 10000);
    // A zero factor must raise an error instead of yielding infinite limits.
    screen.scales.frequencyFactor = 0;
    EXPECT_THROW(DecideXAxis(screen, reader, 0, settings, 11), ArithmeticError);

    // A saved override draws a zero-span logarithmic axis linear too.
    Load({{"SP", "0"}, {"SW", "20000"}, {"HS", "LOG"}});
    // The time factor multiplies where the frequency factor divides: 0.02 s * 1000 = 20. The
    // maximum is then 100, and as the start is 0 the minimum falls back to 10, the power of ten
    // under 20.
    screen.xAxis.xFactor = 1000; // shown in msec
    settings.XAxisLinearOverride = 1;
    DecideXAxis(screen, reader, 0, settings, 11);
    EXPECT_EQ(screen.logRange.startScaled, 0);
    EXPECT_DOUBLE_EQ(screen.logRange.stopScaled, 20);
    EXPECT_EQ(screen.logRange.axisMaximum, 100);
    EXPECT_EQ(screen.logRange.axisMinimum, 10);
    EXPECT_EQ(screen.xPlot, XAxisPlot::LinearFromColumnG);
}

// The negative start and the override matter to logarithmic axes only, so neither may show in the
// result here.
TEST_F(ScreenRecordTest, ALinearXAxisIsPlottedOverItsValuesWhateverTheOverride) {
    Load({{"SP", "1"}, {"FA", "-5"}, {"HS", "LIN"}});
    settings.XAxisLinearOverride = 1;
    DecideXAxis(screen, reader, 0, settings, 11);
    EXPECT_EQ(screen.logRange.logAxis, AxisScale::Linear);
    EXPECT_EQ(screen.logRange.startBelowZero, kFalse);
    EXPECT_EQ(screen.xPlot, XAxisPlot::Values);
}

} // namespace
} // namespace vantrel
