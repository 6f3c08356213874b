#include "reader/source_reader.h"
#include "source_builder.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantrel {
namespace {

using testing::SourceBuilder;
using Params = SourceBuilder::Params;

class XAxis : public ::testing::Test {
protected:
    void Load(const std::string& points, const Params& params) {
        ASSERT_EQ(reader.LoadSourceText("x.xml", SourceBuilder().General("TP", points).Screen(params).Xml()), 0);
        GeneralInfo info;
        FileCounts counts;
        ASSERT_EQ(reader.ReadGeneralInfo(info, counts), 0);
        ASSERT_EQ(reader.ReadScreenConfig(0, config), 0);
        reader.SetupXAxisKind(config, 0);
    }
    SourceReader reader;
    ScreenConfig config;
    TraceData data;
    LogXAxisTable ranges;
    AppSettings settings;
};

TEST_F(XAxis, ValuesByKindOfScreen) {
    struct Case {
        const char* name;
        const char* points;
        Params params;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"swept spectrum",
         "5",
         {{"SP", "2000000"}, {"FA", "1000000"}, {"FB", "3000000"}},
         {1e6, 1.5e6, 2e6, 2.5e6, 3e6}},
        {"zero span", "3", {{"SP", "0"}, {"SW", "20000"}}, {0, 0.01, 0.02}},
        {"digital IQ-Time",
         "3",
         {{"DGT_EXE", "ON"},
          {"DGT_MEASFUNCTION", "IQ-Time"},
          {"DGT_HORIZPOSITION", "-0.001"},
          {"DGT_STOPTIME", "0.001"},
          {"FA", "5"},
          {"FB", "9"}},
         {-0.001, 0, 0.001}},
        {"digital PartialFFT",
         "3",
         {{"DGT_EXE", "ON"}, {"DGT_MEASFUNCTION", "PartialFFT"}, {"SP", "0"}, {"FA", "5"}, {"FB", "9"}},
         {5, 7, 9}},
    };
    for (const Case& c : cases) {
        Load(c.points, c.params);
        ASSERT_EQ(reader.ComputeXValues(0, data), 0) << c.name;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(data.pointIndex[i], static_cast<double>(i)) << c.name;
            EXPECT_DOUBLE_EQ(data.xValues[i], c.expected[i]) << c.name << " point " << i;
        }
    }
}

TEST_F(XAxis, OnePointPerTraceHasNoXValue) {
    Load("1", {{"SP", "10"}, {"FA", "5"}, {"FB", "15"}});
    EXPECT_THROW(reader.ComputeXValues(0, data), ArithmeticError);
    Load("0", {{"SP", "10"}});
    EXPECT_EQ(reader.ComputeXValues(0, data), 0);
}

TEST_F(XAxis, KindOfAxis) {
    Load("3", {{"SP", "0"}, {"SW", "20000"}, {"AUNITS", "dBuV"}});
    EXPECT_EQ(reader.MarkerAxis(0).zeroSpan, kTrue);
    EXPECT_EQ(reader.MarkerAxis(0).levelUnit, "dBuV");
    const XAxisInfo& axis = reader.XAxis(0);
    EXPECT_EQ(axis.timeAxis, kTrue);
    EXPECT_EQ(axis.xUnit, "sec");
    EXPECT_EQ(axis.xFactor, 1);
    EXPECT_EQ(axis.xStart, 0);
    EXPECT_DOUBLE_EQ(axis.xStop, 0.02);

    reader.XAxis(0).xUnit = "msec"; // the configuration block's later choice stays
    config.span = 5;
    reader.SetupXAxisKind(config, 0);
    EXPECT_EQ(reader.MarkerAxis(0).zeroSpan, kFalse);
    EXPECT_EQ(reader.XAxis(0).timeAxis, kFalse);
    EXPECT_EQ(reader.XAxis(0).xUnit, "msec");
    EXPECT_THROW(reader.MarkerAxis(6), ScreenOutOfRange);
    EXPECT_NO_THROW(reader.XAxis(10));
    EXPECT_THROW(reader.XAxis(11), ScreenOutOfRange);
}

TEST_F(XAxis, LogarithmicLimits) {
    struct Case {
        const char* name;
        const char* start;
        int excelVersion;
        std::int16_t floorOn;
        std::int16_t overrideBefore;
        double maximum;
        double minimum;
        std::int16_t belowZero;
        std::int16_t overrideAfter;
    };
    const Case cases[] = {
        {"older workbook", "100", 11, 1, 0, 1e7, 100, kFalse, 0},
        {"newer workbook", "100", 16, 1, 0, 3e6, 100, kFalse, 0},
        {"negative start, floor on", "-50", 11, 1, 0, 1e7, 1000, kTrue, 0},
        {"negative start, floor off", "-50", 11, 0, 0, 1e7, 1e6, kTrue, 1},
        {"negative start, floor off, newer", "-50", 16, 0, 0, 3e6, 1e6, kTrue, 1},
        {"negative start, override already set", "-50", 11, 0, 1, 1e7, 1e6, kFalse, 1},
    };
    for (const Case& c : cases) {
        Load("3", {{"SP", "2999900"}, {"FA", c.start}, {"FB", "3000000"}, {"HS", "LOG"}});
        settings.LogAxisFloorOn = c.floorOn;
        settings.XAxisLinearOverride = c.overrideBefore;
        reader.SetupLogXAxis(config, ranges, 0, settings, c.excelVersion);
        const LogXAxisRange& range = ranges[0];
        EXPECT_EQ(range.logAxis, kTrue) << c.name;
        EXPECT_EQ(config.logXAxis, kTrue) << c.name;
        EXPECT_DOUBLE_EQ(range.axisMaximum, c.maximum) << c.name;
        EXPECT_DOUBLE_EQ(range.axisMinimum, c.minimum) << c.name;
        EXPECT_EQ(range.startBelowZero, c.belowZero) << c.name;
        EXPECT_EQ(config.xStartBelowZero, c.belowZero) << c.name;
        EXPECT_EQ(settings.XAxisLinearOverride, c.overrideAfter) << c.name;
    }
}

TEST_F(XAxis, LogarithmicLimitsUseTheDisplayFactorAndZeroSpanTime) {
    Load("3", {{"SP", "1"}, {"FA", "100000"}, {"FB", "3000000"}, {"HS", "LOG"}});
    reader.Scales(0).frequencyFactor = 1000;
    reader.SetupLogXAxis(config, ranges, 0, settings, 11);
    EXPECT_EQ(ranges[0].startScaled, 100);
    EXPECT_EQ(ranges[0].stopScaled, 3000);
    EXPECT_EQ(ranges[0].axisMaximum, 10000);
    reader.Scales(0).frequencyFactor = 0;
    EXPECT_THROW(reader.SetupLogXAxis(config, ranges, 0, settings, 11), ArithmeticError);

    Load("3", {{"SP", "0"}, {"SW", "20000"}, {"HS", "LOG"}});
    reader.XAxis(0).xFactor = 1000; // shown in msec
    reader.SetupLogXAxis(config, ranges, 0, settings, 11);
    EXPECT_EQ(ranges[0].startScaled, 0);
    EXPECT_DOUBLE_EQ(ranges[0].stopScaled, 20);
    EXPECT_EQ(ranges[0].axisMaximum, 100);
    EXPECT_EQ(ranges[0].axisMinimum, 10);
}

TEST_F(XAxis, LinearXAxisTouchesOnlyTheFlags) {
    Load("3", {{"SP", "1"}, {"FA", "-5"}, {"HS", "LIN"}});
    ranges[0].logAxis = kTrue;
    ranges[0].axisMaximum = 123;
    config.xStartBelowZero = kTrue;
    reader.SetupLogXAxis(config, ranges, 0, settings, 11);
    EXPECT_EQ(config.logXAxis, kFalse);
    EXPECT_EQ(ranges[0].logAxis, kFalse);
    EXPECT_EQ(ranges[0].axisMaximum, 123);
    EXPECT_EQ(config.xStartBelowZero, kTrue);
    EXPECT_EQ(settings.XAxisLinearOverride, 0);
}

} // namespace
} // namespace vantrel
