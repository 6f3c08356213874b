/*
 * Checks the number columns on "Raw Data": per screen an X block from column E, then a pair of
 * level columns per trace from column I. WriteXBlock replays the earlier stages in order, from
 * reading the screen to computing its X values, and leaves the results in the harness. WriteTrace
 * builds on that state, so it comes second, with levels that FillLevels sets by hand. The tests
 * cover row and column placement, conversion to display units, the third X column and floor row of
 * logarithmic axes, and the errors raised for bad factors or ranges.
 */
#include "report/raw_data_columns.h"

#include "report/configuration_block.h"
#include "report/screen_record.h"
#include "report_checks.h"
#include "screen_harness.h"

#include <gtest/gtest.h>

#include <functional>

namespace vantrel {
namespace {

using testing::CellHolds;
using testing::Empty;
using testing::FormatOf;
using testing::IsBold;
using testing::Params;
using testing::ScreenHarness;
using testing::With;

constexpr int E = 5, F = 6, G = 7, I = 9, J = 10, K = 11;

// The pipeline's steps for screen s up to its X block on "Raw Data".
void WriteXBlock(ScreenHarness& h, int s) {
    h.ReadScreen(s);
    h.Sheet("Raw Data").Activate();
    // A fatal check in a helper leaves the helper alone, so the calling test still goes on to its
    // own checks.
    ASSERT_EQ(WriteConfigurationBlock(h.context, s, h.config), 0);
    DecideXAxis(h.screens[s], h.reader, s, h.settings, h.state.ExcelVersion);
    h.reader.ComputeXValues(s, h.data);
    WriteRawDataXBlock(h.context, s, h.data, h.counts.pointsPerTrace);
}

// The units are set by hand because the levels do not come from ReadTraceLevels; they end up in
// the two column headers.
void WriteTrace(ScreenHarness& h, int s, int t) {
    h.Sheet("Raw Data").Activate();
    h.data.tableUnit = "dBm";
    h.data.screenUnit = "dBm";
    WriteRawDataTraceBlock(h.context, s, t, h.data, h.counts.pointsPerTrace);
}

// The two arrays start 10 apart, so swapped columns would show, and they fall by 0.01 per point,
// so a shifted row would too. With 1001 points they end at -60 and -50.
void FillLevels(TraceData& data, int n) {
    for (int i = 0; i < n; ++i) {
        data.levels[static_cast<std::size_t>(i)] = -50 - 0.01 * i;
        data.levelsCopy[static_cast<std::size_t>(i)] = -40 - 0.01 * i;
    }
}

// Over 1001 points this range has a step of 2 kHz, which puts the points at 1, 2 and 3 MHz on
// indices 0, 500 and 1000.
Params OneToThreeMegahertz() {
    return With(testing::SweptSpectrum(), {{"SP", "2000000"}, {"FA", "1000000"}, {"FB", "3000000"}});
}

// The second screen at full size brings the row offset into play, and traces 0 and 4 bring in the
// column offset.
TEST(RawDataColumns, FullSizeBlocksOfTheSecondScreen) {
    ScreenHarness h;
    h.LoadScreens({testing::SweptSpectrum(), OneToThreeMegahertz()}, 1001);
    WriteXBlock(h, 1);
    FillLevels(h.data, 1001);
    WriteTrace(h, 1, 0);
    WriteTrace(h, 1, 4);
    excel::Worksheet& raw = h.Sheet("Raw Data");

    // X block: the screen row at (1001 + 6) * 1 + 9, the headers two rows below, then the points.
    EXPECT_TRUE(CellHolds(raw, 1016, E, std::string("Screen ")));
    EXPECT_TRUE(CellHolds(raw, 1016, F, 2.0));
    EXPECT_EQ(FormatOf(raw, 1016, F), "0.###");
    EXPECT_TRUE(IsBold(raw, 1016, E) && IsBold(raw, 1016, F));
    EXPECT_TRUE(CellHolds(raw, 1017, E, Empty{}));
    EXPECT_TRUE(CellHolds(raw, 1018, E, std::string("X raw ")));
    EXPECT_TRUE(CellHolds(raw, 1018, F, std::string("X MHz")));
    EXPECT_EQ(FormatOf(raw, 1018, F), "0.###");
    EXPECT_TRUE(IsBold(raw, 1018, E) && IsBold(raw, 1018, F));
    struct Point {
        // The row is 1019 plus the index, since the first point lies three rows below the screen
        // row 1016.
        int row;
        double index, x;
    } points[] = {{1019, 0, 1.0}, {1519, 500, 2.0}, {2019, 1000, 3.0}};
    for (const Point& p : points) {
        EXPECT_TRUE(CellHolds(raw, p.row, E, p.index));
        EXPECT_TRUE(CellHolds(raw, p.row, F, p.x));
    }
    // Row 2020 is the first one past the 1001 points, so a value there would mean that one point
    // too many was written.
    for (int column : {E, F, G})
        EXPECT_TRUE(CellHolds(raw, 2020, column, Empty{}));
    EXPECT_TRUE(CellHolds(raw, 1019, G, Empty{})) << "a linear X axis has two columns";

    // Trace blocks: no screen row, headers with the trace letter and units.
    EXPECT_TRUE(CellHolds(raw, 1016, I, Empty{}));
    EXPECT_TRUE(CellHolds(raw, 1018, I, std::string("Y(A) raw dBm")));
    EXPECT_TRUE(CellHolds(raw, 1018, J, std::string("Y(A) dBm")));
    EXPECT_EQ(FormatOf(raw, 1018, J), "0.###");
    EXPECT_TRUE(IsBold(raw, 1018, I) && IsBold(raw, 1018, J));
    EXPECT_TRUE(CellHolds(raw, 1019, I, -50.0));
    EXPECT_TRUE(CellHolds(raw, 1019, J, -40.0));
    EXPECT_TRUE(CellHolds(raw, 2019, I, -60.0));
    EXPECT_TRUE(CellHolds(raw, 2019, J, -50.0));
    for (int column : {I, J, K})
        EXPECT_TRUE(CellHolds(raw, 2020, column, Empty{}));
    EXPECT_TRUE(CellHolds(raw, 1019, K, Empty{}));
    // Trace 4 starts at column 4 * 4 + 9 = 25. Its letter is O, so trace letters do not simply
    // follow the alphabet.
    EXPECT_TRUE(CellHolds(raw, 1018, 25, std::string("Y(O) raw dBm")));
    EXPECT_TRUE(CellHolds(raw, 2019, 26, -50.0));
    // Nothing of screen 1 reaches the rows of screen 0's block.
    EXPECT_TRUE(CellHolds(raw, 1015, E, Empty{}));
}

// Five points make four steps, so a 20 ms sweep gives 0, 5, 10, 15 and 20 msec. The unit in the
// header follows the screen's kind and range.
TEST(RawDataColumns, XValuesInTheDisplayUnitOfEachScreenKind) {
    struct Case {
        const char* name;
        Params screen;
        const char* header;
        std::vector<double> x;
    } cases[] = {
        {"swept spectrum", OneToThreeMegahertz(), "X MHz", {1, 1.5, 2, 2.5, 3}},
        {"zero span, 20 ms sweep", testing::ZeroSpan(), "X msec", {0, 5, 10, 15, 20}},
        {"digital time axis", testing::DigitalIqTime(), "X usec", {0, 25, 50, 75, 100}},
        {"digital frequency axis", testing::PartialFft(), "X GHz", {0.9975, 0.99875, 1, 1.00125, 1.0025}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenHarness h;
        h.LoadScreens({c.screen}, 5);
        WriteXBlock(h, 0);
        excel::Worksheet& raw = h.Sheet("Raw Data");
        // Screen 0 starts at row 9, so its headers are in row 11, its five points in rows 12 to
        // 16, and row 17 has to stay empty.
        EXPECT_TRUE(CellHolds(raw, 11, F, std::string(c.header)));
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(CellHolds(raw, 12 + i, E, double(i)));
            EXPECT_NEAR(raw.Cells(12 + i, F).Value().number, c.x[static_cast<std::size_t>(i)], 1e-12);
        }
        EXPECT_TRUE(CellHolds(raw, 17, F, Empty{}));
    }
}

// The factor applies to the raw column alone. A raw level of -50 with a factor of 1000 is written
// as -50000, while the second column takes levelsCopy unchanged.
TEST(RawDataColumns, LevelsInDisplayUnits) {
    struct Case {
        const char* name;
        Params screen;
        double displayPerRaw;
    } cases[] = {
        {"logarithmic dB levels", testing::SweptSpectrum(), 1},
        {"linear levels in millivolts", With(testing::SweptSpectrum(), {{"VS", "LIN"}}), 1000},
        {"digital, 0.001 V per mV", testing::DigitalIqTime(), 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenHarness h;
        h.LoadScreens({c.screen}, 3);
        WriteXBlock(h, 0);
        FillLevels(h.data, 3);
        WriteTrace(h, 0, 0);
        excel::Worksheet& raw = h.Sheet("Raw Data");
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(raw.Cells(12 + i, I).Value().number, (-50 - 0.01 * i) * c.displayPerRaw, 1e-9);
            EXPECT_TRUE(CellHolds(raw, 12 + i, J, -40 - 0.01 * i));
        }
    }
}

// 100 Hz to 3 MHz on a logarithmic axis; with a version before 12 it runs from 1e-4 to 10 MHz.
Params LogAxisScreen() {
    // The three numbers have to agree: 3000000 - 100 = 2999900.
    return With(testing::SweptSpectrum(), {{"SP", "2999900"}, {"FA", "100"}, {"FB", "3000000"}, {"HS", "LOG"}});
}

TEST(RawDataColumns, LogAxisPositionsOnlyWithTheLinearOverride) {
    for (const std::int16_t override : {std::int16_t{0}, std::int16_t{1}}) {
        SCOPED_TRACE(override);
        ScreenHarness h(11);
        h.settings.XAxisLinearOverride = override;
        h.LoadScreens({LogAxisScreen()}, 5);
        WriteXBlock(h, 0);
        const LogXAxisRange& r = h.screens[0].logRange;
        // The expected positions below are computed from these limits, so the test stops here if
        // they are off.
        ASSERT_DOUBLE_EQ(r.axisMaximum, 10);
        ASSERT_DOUBLE_EQ(r.axisMinimum, 1e-4);
        excel::Worksheet& raw = h.Sheet("Raw Data");
        EXPECT_TRUE(CellHolds(raw, 11, G, Empty{})) << "the third column has no header";
        for (int i = 0; i < 5; ++i) {
            const double x = raw.Cells(12 + i, F).Value().number;
            if (override == 0) {
                EXPECT_TRUE(CellHolds(raw, 12 + i, G, Empty{}));
                continue;
            }
            // Maps a value linearly from the screen's start and stop onto the limits of the axis.
            // Start goes to 1e-4 and stop to 10, and a value halfway between them goes to 0.5 *
            // 9.9999 + 0.0001 = 5.00005.
            const double p =
                (x - r.startScaled) * (r.axisMaximum - r.axisMinimum) / (r.stopScaled - r.startScaled) + r.axisMinimum;
            EXPECT_TRUE(CellHolds(raw, 12 + i, G, p));
        }
        // The two ends are compared with plain numbers as well, so the check does not rest on the
        // test's own formula alone.
        if (override != 0) {
            EXPECT_NEAR(raw.Cells(12, G).Value().number, 1e-4, 1e-15);
            EXPECT_NEAR(raw.Cells(16, G).Value().number, 10, 1e-12);
        }
    }
}

TEST(RawDataColumns, DigitalScreenWithLogAxisAndOverrideClearsTheThirdColumn) {
    ScreenHarness h;
    h.settings.XAxisLinearOverride = 1;
    h.LoadScreens({With(testing::DigitalIqTime(), {{"HS", "LOG"}})}, 3);
    // A value planted in the row of the second point shows that the block empties the third column
    // rather than passing over it.
    h.Sheet("Raw Data").Cells(13, G).SetValue(7.0);
    WriteXBlock(h, 0);
    EXPECT_TRUE(CellHolds(h.Sheet("Raw Data"), 13, G, Empty{}));
    EXPECT_TRUE(CellHolds(h.Sheet("Raw Data"), 13, F, 50.0));
}

// The step is 3000050 / 10 = 300005 Hz, so the second point is at -50 + 300005 = 299955 Hz. That
// is about 0.3 MHz, and the axis then starts at 0.1, the power of ten below it. If no point
// reaches the floor, the axis starts at the floor itself in MHz, 1e9 / 1e6 = 1000.
TEST(RawDataColumns, LogAxisFloorMovesTheAxisStartToTheFirstPointAtTheFloor) {
    // -50 Hz to 3 MHz in 10 steps: the second point, 299955 Hz, is the first at or above 1 kHz.
    const Params screen =
        With(testing::SweptSpectrum(), {{"SP", "3000050"}, {"FA", "-50"}, {"FB", "3000000"}, {"HS", "LOG"}});
    struct Case {
        const char* name;
        std::int16_t floorOn;
        double floor;
        // A worksheet row, not a point index: the first point is in row 12, so the second gives
        // 13.
        std::int16_t floorRow; // 0: none
        double axisMinimum;
    } cases[] = {
        {"floor reached by the second point", 1, 1000, 13, 0.1},
        {"no point reaches the floor", 1, 1e9, 0, 1e9 / 1e6},
        {"floor off", 0, 1000, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenHarness h;
        h.settings.LogAxisFloorOn = c.floorOn;
        h.settings.LogAxisFloor = c.floor;
        h.LoadScreens({screen}, 11);
        WriteXBlock(h, 0);
        // The cases depend on a start below zero, so this is settled before the floor results are
        // compared.
        ASSERT_EQ(h.screens[0].logRange.startBelowZero, kTrue);
        EXPECT_EQ(h.screens[0].floorRow, c.floorRow);
        EXPECT_DOUBLE_EQ(h.screens[0].logRange.axisMinimum, c.axisMinimum);
    }
}

// Each case first writes a valid X block. Then one step spoils a single value and the next makes
// the call that has to throw, so the error comes from that value and not from the setup.
TEST(RawDataColumns, FailuresRaise) {
    struct Case {
        const char* name;
        Params screen;
        std::function<void(ScreenHarness&)> write;
        std::function<void(ScreenHarness&)> expectThrow;
    };
    // Shared by the cases whose error has to come from the trace block.
    auto trace = [](ScreenHarness& h) { WriteTrace(h, 0, 0); };
    const Case cases[] = {
        {"digital vertical factor 0", testing::DigitalIqTime(),
         [](ScreenHarness& h) { h.screens[0].scales.verticalFactor = 0; },
         [&](ScreenHarness& h) { EXPECT_THROW(trace(h), ArithmeticError); }},
        {"frequency factor 0", testing::SweptSpectrum(),
         [](ScreenHarness& h) { h.screens[0].scales.frequencyFactor = 0; },
         [](ScreenHarness& h) {
             // Calls the writer directly, because WriteXBlock would read the screen and decide its
             // axis again before reaching the zero factor.
             EXPECT_THROW(WriteRawDataXBlock(h.context, 0, h.data, h.counts.pointsPerTrace), ArithmeticError);
         }},
        {"more points than a trace holds", testing::SweptSpectrum(),
         [](ScreenHarness& h) { h.counts.pointsPerTrace = 1003; },
         [&](ScreenHarness& h) { EXPECT_THROW(trace(h), IndexOutOfRange); }},
        {"fourth screen", testing::SweptSpectrum(), [](ScreenHarness&) {},
         [](ScreenHarness& h) { EXPECT_THROW(WriteRawDataTraceBlock(h.context, 3, 0, h.data, 3), ScreenOutOfRange); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenHarness h;
        h.LoadScreens({c.screen}, 3);
        WriteXBlock(h, 0);
        // The change has to follow WriteXBlock, which fills the screen record and the X values
        // that the failing call uses.
        c.write(h);
        c.expectThrow(h);
    }
}

} // namespace
} // namespace vantrel
