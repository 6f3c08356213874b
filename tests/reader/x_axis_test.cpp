/*
 * Checks the x values and point indexes that ComputeXValues lays out for a screen, on frequency
 * and time axes, and its handling of one point and of none. Load builds a source with a single
 * screen and has the reader take in the text, the general information and the configuration, in
 * that order, before the values are computed. The reader and the result arrays serve all rounds of
 * a test, so each Load replaces the one before.
 */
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
    }
    SourceReader reader;
    ScreenConfig config;
    TraceData data;
};

TEST_F(XAxis, ValuesByKindOfScreen) {
    struct Case {
        const char* name;
        const char* points;
        Params params;
        std::vector<double> expected;
    };
    // Points are evenly spaced with both ends included, so the step is the range over the points
    // less one: (3 MHz - 1 MHz) / 4 = 0.5 MHz. The IQ-Time row also sets FA and FB to show that
    // its times win, and PartialFFT follows FA and FB although SP is 0.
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
        reader.ComputeXValues(0, data);
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(data.pointIndex[i], static_cast<double>(i)) << c.name;
            EXPECT_DOUBLE_EQ(data.xValues[i], c.expected[i]) << c.name << " point " << i;
        }
    }
}

TEST_F(XAxis, OnePointPerTraceHasNoXValue) {
    Load("1", {{"SP", "10"}, {"FA", "5"}, {"FB", "15"}});
    // With one point the step would be the range divided by zero.
    EXPECT_THROW(reader.ComputeXValues(0, data), ArithmeticError);
    Load("0", {{"SP", "10"}});
    // With no points there is no step to compute, so the call must return normally; an exception
    // would fail the test.
    reader.ComputeXValues(0, data);
}

} // namespace
} // namespace vantrel
