/*
 * Feeds made-up screen parameters through the reader, writes their configuration blocks into a
 * workbook and compares labels, values, number formats and units cell by cell. Screen s owns the
 * 17 rows from 9 + 17 * s, so the blocks start at rows 9, 26 and 43. Reading a screen has to come
 * before writing it, because that step fills the config and starts the record in h.screens. The
 * block goes to the active sheet and also leaves display units and factors in that record, which
 * several tests check.
 */
#include "report/configuration_block.h"

#include "reader/reader_errors.h"
#include "report_checks.h"
#include "screen_harness.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using testing::CellHolds;
using testing::Empty;
using testing::Expected;
using testing::FormatOf;
using testing::Params;
using testing::ScreenHarness;
using testing::With;

// One expected line of a block: the label belongs in column 1, the value in column 2 and the unit
// in column 3, while the format is that of the value cell.
struct Row {
    std::string label;
    Expected value;
    std::string format;
    std::string unit; // "" for no unit cell
};

// Rows are matched from firstRow down without gaps, so a missing or additional row shifts the
// later ones and fails them. Blocks differ in length: a full spectrum block fills 14 rows and
// leaves 3 blank, a digital one fills 11 and leaves 6.
void ExpectBlock(excel::Worksheet& sheet, int firstRow, const std::vector<Row>& rows) {
    int row = firstRow;
    for (const Row& r : rows) {
        SCOPED_TRACE("row " + std::to_string(row) + " " + r.label);
        EXPECT_TRUE(CellHolds(sheet, row, 1, r.label));
        EXPECT_TRUE(CellHolds(sheet, row, 2, r.value));
        EXPECT_EQ(FormatOf(sheet, row, 2), r.format);
        // A row without a unit must leave column 3 empty, so "" is turned into Empty{} instead of
        // being compared as text.
        EXPECT_TRUE(CellHolds(sheet, row, 3, r.unit.empty() ? Expected(Empty{}) : Expected(r.unit)));
        ++row;
    }
    // The rest of the screen's 17 rows stay empty.
    for (; row < firstRow + 17; ++row)
        for (int column = 1; column <= 3; ++column)
            EXPECT_TRUE(CellHolds(sheet, row, column, Empty{}));
    // Bold marks the first row of the block in both columns; the value one row below guards
    // against the bold running on.
    EXPECT_TRUE(sheet.Cells(firstRow, 1).Font().Bold());
    EXPECT_TRUE(sheet.Cells(firstRow, 2).Font().Bold());
    EXPECT_FALSE(sheet.Cells(firstRow + 1, 2).Font().Bold());
}

// Reads screen s afresh, which replaces h.screens[s] with a new record and drops the scales an
// earlier write stored there. Activating "Report" matters because WriteConfigurationBlock is given
// no sheet and writes to the active one. The result is its status: 0 for a full block, 1 when a
// zero vertical scale stops it early.
std::int32_t WriteOnReport(ScreenHarness& h, int s) {
    h.ReadScreen(s);
    h.Sheet("Report").Activate();
    return WriteConfigurationBlock(h.context, s, h.config);
}

TEST(ConfigurationBlock, SpectrumScreens) {
    ScreenHarness h;
    h.LoadScreens({testing::SweptSpectrum(), testing::ZeroSpan(), testing::LinearVolts()});
    excel::Worksheet& report = h.Sheet("Report");

    ASSERT_EQ(WriteOnReport(h, 0), 0);
    // Frequencies come in as Hz but the sweep time as microseconds: CF 2442000000 shows as 2.442
    // GHz, FO 1500 as 1.5 kHz, and SW 20000 as 20 msec.
    ExpectBlock(report, 9,
                {{"Screen", 1.0, "##", ""},
                 {"Meas. Function", std::string("Spectrum Analysis"), "0.###", ""},
                 {"Center frequency", 2.442, "General", "GHz"},
                 {"Span", 40.0, "General", "MHz"},
                 {"Start frequency", 2.422, "General", "GHz"},
                 {"Stop frequency", 2.462, "General", "GHz"},
                 {"Frequency offset", 1.5, "General", "kHz"},
                 {"Sweep time", 20.0, "0.###", "msec"},
                 {"RBW", 300.0, "General", "kHz"},
                 {"VBW", 100.0, "General", "kHz"},
                 {"Reference level", -10.0, "0.##", "dBm"},
                 {"Reference offset", 2.5, "0.##", "dB"},
                 {"Scale", 10.0, "General", "dB/div"},
                 {"Attenuation", 10.0, "##.#", "dB"}});

    // Zero span: the sweep time stands in the "Span" row; exact powers of a thousand take the
    // lower prefix (1 MHz shows as 1000 kHz).
    ASSERT_EQ(WriteOnReport(h, 1), 0);
    // FO is still 1500 and RO still 2.5 in these parameters, inherited from SweptSpectrum(); the
    // zeros in both offset rows come from FOON and ROON being OFF. A zero gets no prefix, hence
    // plain Hz.
    ExpectBlock(report, 26,
                {{"Screen", 2.0, "##", ""},
                 {"Meas. Function", std::string("Spectrum Analysis"), "0.###", ""},
                 {"Center frequency", 900.0, "General", "MHz"},
                 {"Span", 20.0, "0.###", "msec"},
                 {"Start frequency", 900.0, "General", "MHz"},
                 {"Stop frequency", 900.0, "General", "MHz"},
                 {"Frequency offset", 0.0, "General", "Hz"},
                 {"Sweep time", 20.0, "0.###", "msec"},
                 {"RBW", 1000.0, "General", "kHz"},
                 {"VBW", 1000.0, "General", "kHz"},
                 {"Reference level", 0.0, "0.##", "dBm"},
                 {"Reference offset", 0.0, "0.##", "dB"},
                 {"Scale", 10.0, "General", "dB/div"},
                 {"Attenuation", 0.0, "##.#", "dB"}});

    // Linear levels in volts: the reference level in engineering form, the scale a tenth of it.
    ASSERT_EQ(WriteOnReport(h, 2), 0);
    // RL is 0.5 V, shown as 500 mV; a tenth of it is 0.05 V, shown as 50 mV/div.
    ExpectBlock(report, 43,
                {{"Screen", 3.0, "##", ""},
                 {"Meas. Function", std::string("Spectrum Analysis"), "0.###", ""},
                 {"Center frequency", 2.442, "General", "GHz"},
                 {"Span", 40.0, "General", "MHz"},
                 {"Start frequency", 2.422, "General", "GHz"},
                 {"Stop frequency", 2.462, "General", "GHz"},
                 {"Frequency offset", 0.0, "General", "Hz"},
                 {"Sweep time", 20.0, "0.###", "msec"},
                 {"RBW", 300.0, "General", "kHz"},
                 {"VBW", 100.0, "General", "kHz"},
                 {"Reference level", 500.0, "0.###", "mV"},
                 {"Reference offset", 0.0, "0.##", "dB"},
                 {"Scale", 50.0, "0.##", "mV/div"},
                 {"Attenuation", 10.0, "##.#", "dB"}});
}

TEST(ConfigurationBlock, DigitalScreens) {
    ScreenHarness h;
    h.LoadScreens({testing::DigitalIqTime(), testing::PartialFft()});
    excel::Worksheet& report = h.Sheet("Report");

    ASSERT_EQ(WriteOnReport(h, 0), 0);
    // Span is a time here, the 10 usec that DGT_HORIZSCALE holds, although SP says 10 MHz. Digital
    // blocks have no rows for RBW, VBW or the offsets, so "Scale" directly follows the reference
    // level.
    ExpectBlock(report, 9,
                {{"Screen", 1.0, "##", ""},
                 {"Meas. Function", std::string("IQ-Time"), "0.###", ""},
                 {"Center frequency", 1000.0, "General", "MHz"},
                 {"Span", 10.0, "General", "usec"},
                 {"Start time", 0.0, "General", "sec"},
                 {"Stop time", 100.0, "General", "usec"},
                 {"Capture time", 100.0, "General", "usec"},
                 {"Capture BW", 10.0, "General", "MHz"},
                 {"Reference level", -5.0, "0.##", "dBm"},
                 {"Scale", 50.0, "General", "mV/div"},
                 {"Attenuation", 20.0, "##.#", "dB"}});

    ASSERT_EQ(WriteOnReport(h, 1), 0);
    // With a frequency axis the span is a frequency again: 5 MHz, which equals FB minus FA (1002.5
    // - 997.5 MHz) and not the 10 MHz that SP still holds. The stop time of 2000 usec moves up to
    // 2 msec.
    ExpectBlock(report, 26,
                {{"Screen", 2.0, "##", ""},
                 {"Meas. Function", std::string("PartialFFT"), "0.###", ""},
                 {"Center frequency", 1000.0, "General", "MHz"},
                 {"Span", 5.0, "General", "MHz"},
                 {"Start time", 0.0, "General", "sec"},
                 {"Stop time", 2.0, "General", "msec"},
                 {"Capture time", 100.0, "General", "usec"},
                 {"Capture BW", 5.0, "General", "MHz"},
                 {"Reference level", -5.0, "0.##", "dBm"},
                 {"Scale", 10.0, "General", "dBm/div"},
                 {"Attenuation", 20.0, "##.#", "dB"}});
}

// Writing the block also settles the units of the axes, kept in the screen's record. On a spectrum
// screen the frequency unit is the coarser of those in the span and stop rows: a 2 MHz span beats
// a 999 kHz stop and gives MHz. With 1000 kHz in both, the unit is kHz. A zero span shows a time
// in its row, and the unit is then the stop frequency's MHz.
TEST(ConfigurationBlock, FixesTheDisplayUnitsOfTheAxes) {
    struct Case {
        const char* name;
        Params screen;
        const char* frequencyUnit;
        // Hz per display unit. The first case spells it as raw value over shown value, 2.462e9 /
        // 2.462, which floating-point rounding may leave a hair off 1e9.
        double frequencyFactor;
    } cases[] = {
        {"stop unit is coarser", testing::SweptSpectrum(), "GHz", 2.462e9 / 2.462},
        {"span unit is coarser",
         With(testing::SweptSpectrum(), {{"SP", "2000000"}, {"FA", "-1000000"}, {"FB", "999000"}}), "MHz", 1e6},
        {"equal factors take the stop unit",
         With(testing::SweptSpectrum(), {{"SP", "1000000"}, {"FA", "0"}, {"FB", "1000000"}}), "kHz", 1000},
        {"zero span", testing::ZeroSpan(), "MHz", 1e6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenHarness h;
        h.LoadScreens({c.screen});
        ASSERT_EQ(WriteOnReport(h, 0), 0);
        EXPECT_EQ(h.screens[0].scales.frequencyUnit, c.frequencyUnit);
        EXPECT_DOUBLE_EQ(h.screens[0].scales.frequencyFactor, c.frequencyFactor);
    }

    ScreenHarness zero;
    zero.LoadScreens({testing::ZeroSpan()});
    WriteOnReport(zero, 0);
    // At zero span the X axis runs over time, so it takes the msec of the sweep time, while the
    // frequency scales of the same screen stay in MHz.
    EXPECT_EQ(zero.screens[0].xAxis.xUnit, "msec");
    EXPECT_DOUBLE_EQ(zero.screens[0].xAxis.xFactor, 1000);

    ScreenHarness digital;
    digital.LoadScreens({testing::DigitalIqTime(), testing::PartialFft()});
    WriteOnReport(digital, 0);
    WriteOnReport(digital, 1);
    const DisplayScales& iq = digital.screens[0].scales;
    EXPECT_EQ(iq.timeUnit, "usec");
    // timeFactor runs opposite to verticalFactor: it counts display units per base unit, 1e6 usec
    // to the second, whereas verticalFactor below counts base units per display unit, 0.001 V to
    // the millivolt.
    EXPECT_DOUBLE_EQ(iq.timeFactor, 1e6);
    EXPECT_EQ(iq.verticalUnit, "mV");
    EXPECT_DOUBLE_EQ(iq.verticalFactor, 0.001);
    const DisplayScales& fft = digital.screens[1].scales;
    EXPECT_EQ(fft.timeUnit, "GHz") << "a frequency axis takes the stop frequency's unit";
    // FB is 1002500000 Hz, shown as 1.0025 GHz, so the factor is GHz per Hz, about 1e-9, even
    // though the field is named for time.
    EXPECT_DOUBLE_EQ(fft.timeFactor, 1.0025 / 1.0025e9);
    EXPECT_EQ(fft.verticalUnit, "dBm");
    EXPECT_DOUBLE_EQ(fft.verticalFactor, 1);
}

// Each measurement function has its own scale parameter. With() adds it next to the
// DGT_VERTSCALE_IQ of 0.05 already there, so a lookup of the wrong one would show 50 instead of
// the expected value. Hz and volts take a prefix (2500 Hz becomes 2.5 kHz/div), degrees and dBm do
// not and keep the factor 1.
TEST(ConfigurationBlock, DigitalScaleByUnit) {
    struct Case {
        const char* function;
        const char* scaleParameter;
        const char* scale;
        double shown;
        const char* unit;
        double verticalFactor;
    } cases[] = {
        {"Freq-Time", "DGT_VERTSCALE_FREQ", "2500", 2.5, "kHz/div", 1000},
        {"IQ-Time", "DGT_VERTSCALE_IQ", "0.0005", 500, "uV/div", 1e-6},
        {"Phase-Time", "DGT_VERTSCALE_PHASE", "45", 45, "deg/div", 1},
        {"Power-Time", "DGT_VERTSCALE_POWER", "5", 5, "dBm/div", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        ScreenHarness h;
        h.LoadScreens(
            {With(testing::DigitalIqTime(), {{"DGT_MEASFUNCTION", c.function}, {c.scaleParameter, c.scale}})});
        ASSERT_EQ(WriteOnReport(h, 0), 0);
        excel::Worksheet& report = h.Sheet("Report");
        // "Scale" is the tenth row of a digital block, and the first screen's block starts at row
        // 9, hence row 18.
        EXPECT_TRUE(CellHolds(report, 18, 1, std::string("Scale")));
        EXPECT_TRUE(CellHolds(report, 18, 2, c.shown));
        EXPECT_TRUE(CellHolds(report, 18, 3, std::string(c.unit)));
        // The tolerance is relative, because the factors range from 1e-6 to 1000 and one absolute
        // bound would not suit both ends.
        EXPECT_NEAR(h.screens[0].scales.verticalFactor, c.verticalFactor, c.verticalFactor * 1e-12);
    }
}

// The scale is checked only after the rows down to "Reference level" are on the sheet, so a failed
// call returns 1 and leaves a partial block. That last row is 9 + 10 = 19 for a spectrum screen
// and 9 + 8 = 17 for a digital one.
TEST(ConfigurationBlock, ZeroVerticalScaleStopsAfterTheReferenceLevel) {
    struct Case {
        const char* name;
        Params screen;
        int referenceRow;
    } cases[] = {
        {"spectrum", With(testing::SweptSpectrum(), {{"DD", "0"}}), 19},
        {"digital", With(testing::DigitalIqTime(), {{"DGT_VERTSCALE_IQ", "0"}}), 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenHarness h;
        h.LoadScreens({c.screen});
        EXPECT_EQ(WriteOnReport(h, 0), 1);
        EXPECT_EQ(h.state.ErrorDetail, "Vertical-axis scale is 0");
        excel::Worksheet& report = h.Sheet("Report");
        EXPECT_TRUE(CellHolds(report, c.referenceRow, 1, std::string("Reference level")));
        // On the spectrum screen this would be the "Reference offset" row, so the stop comes even
        // before that one and not just before "Scale".
        EXPECT_TRUE(CellHolds(report, c.referenceRow + 1, 1, Empty{}));
        EXPECT_TRUE(CellHolds(report, c.referenceRow + 1, 2, Empty{}));
    }
}

// Unlike a zero vertical scale, which is reported by status, these zeros end in an exception. A
// factor relates a raw value to its shown value, and a stop frequency of 0 is shown as 0, which
// leaves nothing to divide by.
TEST(ConfigurationBlock, ZeroDisplayValueInADivisionThrows) {
    struct Case {
        const char* name;
        Params screen;
    } cases[] = {
        {"zero span with no sweep time", With(testing::ZeroSpan(), {{"SW", "0"}})},
        {"spectrum stop frequency 0", With(testing::SweptSpectrum(), {{"FB", "0"}})},
        {"frequency-axis digital stop frequency 0", With(testing::PartialFft(), {{"FB", "0"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenHarness h;
        h.LoadScreens({c.screen});
        EXPECT_THROW(WriteOnReport(h, 0), ArithmeticError);
    }
}

TEST(ConfigurationBlock, ScreenBeyondTheReaderTablesThrowsBeforeWriting) {
    ScreenHarness h;
    h.LoadScreens({testing::SweptSpectrum()});
    // Reading screen 0 gives the call a properly filled config, so the index 3 is the one thing
    // wrong with it.
    h.ReadScreen(0);
    EXPECT_THROW(WriteConfigurationBlock(h.context, 3, h.config), ScreenOutOfRange);
    // A fourth block would begin at 9 + 3 * 17 = 60.
    EXPECT_TRUE(CellHolds(h.Sheet("Report"), 60, 1, Empty{}));
}

TEST(ConfigurationBlock, SecondSheetGetsTheSameRowsAndKeepsTheUnits) {
    for (const Params& screen : {testing::ZeroSpan(), testing::PartialFft()}) {
        ScreenHarness h;
        h.LoadScreens({screen});
        ASSERT_EQ(WriteOnReport(h, 0), 0);
        // Copies, not references: the second write works on the same record, and a reference would
        // compare it with itself.
        const DisplayScales scales = h.screens[0].scales;
        const XAxisInfo axis = h.screens[0].xAxis;
        h.Sheet("Raw Data").Activate();
        // Called directly, because WriteOnReport would start a new record and activate "Report"
        // again.
        ASSERT_EQ(WriteConfigurationBlock(h.context, 0, h.config), 0);

        for (int row = 9; row < 26; ++row)
            for (int column = 1; column <= 3; ++column) {
                EXPECT_EQ(h.Sheet("Raw Data").Cells(row, column).Value(), h.Sheet("Report").Cells(row, column).Value());
                EXPECT_EQ(FormatOf(h.Sheet("Raw Data"), row, column), FormatOf(h.Sheet("Report"), row, column));
            }
        EXPECT_EQ(h.screens[0].scales.frequencyUnit, scales.frequencyUnit);
        // Exact equality is meant here: the second write must leave the factors untouched, not
        // merely close.
        EXPECT_EQ(h.screens[0].scales.frequencyFactor, scales.frequencyFactor);
        EXPECT_EQ(h.screens[0].scales.timeFactor, scales.timeFactor);
        EXPECT_EQ(h.screens[0].xAxis.xFactor, axis.xFactor);
    }
}

// On the printed report every screen after the first begins a page one row above its block and
// chart, so that the chart's top edge prints on its own page; the same block on "Raw Data" breaks
// nothing.
TEST(ConfigurationBlock, EachLaterScreenBeginsAPageOfTheReport) {
    ScreenHarness h;
    h.LoadScreens({testing::SweptSpectrum(), testing::ZeroSpan(), testing::PartialFft()});
    for (int s = 0; s < 3; ++s) {
        ASSERT_EQ(WriteOnReport(h, s), 0);
        h.Sheet("Raw Data").Activate();
        ASSERT_EQ(WriteConfigurationBlock(h.context, s, h.config), 0);
    }
    // The blocks of the second and third screens start at rows 26 and 43, so their breaks sit at
    // 25 and 42; the first screen adds none.
    EXPECT_EQ(h.Sheet("Report").HPageBreaks().Rows(), (std::vector<std::int32_t>{25, 42}));
    EXPECT_EQ(h.Sheet("Raw Data").HPageBreaks().Count(), 0);
}

// Logarithmic units keep the level as given, with two decimals at most. Watts and volts get a
// prefix and three decimals: 0.0005 W becomes 500 uW, while 2 V needs none. VS stays LOG
// throughout, so the unit code decides this and not the axis type.
TEST(ConfigurationBlock, ReferenceLevelByUnitCode) {
    struct Case {
        const char* units;
        const char* level;
        double shown;
        const char* unit;
        const char* format;
    } cases[] = {
        {"dBuV", "60", 60, "dBuV", "0.##"},
        {"dBpW", "-3", -3, "dBpW", "0.##"},
        {"Watts", "0.0005", 500, "uW", "0.###"},
        {"Volts", "2", 2, "V", "0.###"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        ScreenHarness h;
        h.LoadScreens({With(testing::SweptSpectrum(), {{"AUNITS", c.units}, {"RL", c.level}})});
        ASSERT_EQ(WriteOnReport(h, 0), 0);
        excel::Worksheet& report = h.Sheet("Report");
        EXPECT_TRUE(CellHolds(report, 19, 2, c.shown));
        EXPECT_TRUE(CellHolds(report, 19, 3, std::string(c.unit)));
        EXPECT_EQ(FormatOf(report, 19, 2), c.format);
    }
}

} // namespace
} // namespace vantrel
