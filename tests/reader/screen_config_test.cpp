/*
 * Screens described once are loaded as XML or CSV, read into a ScreenConfig, and compared with the
 * expected values and with what the reader keeps per screen. Spectrum screens check unit
 * conversion and the level display; digital screens check that the measurement function decides
 * the unit, the scale and the vertical range. The remaining tests cover unknown units and
 * functions, screen numbers outside the tables and a parameter without a value. Per-screen results
 * such as Digital and ScreenCopy are queried after ReadScreenConfig for that screen.
 */
#include "reader/source_reader.h"
#include "source_builder.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using testing::SourceBuilder;
using Params = SourceBuilder::Params;

// The same screens loaded as XML and as CSV.
class ScreenConfigBoth : public ::testing::TestWithParam<const char*> {
protected:
    // May be called repeatedly in one test: each load is expected to replace the previous source,
    // as the case loops rely on it.
    void Load(const SourceBuilder& source) {
        const std::string kind = GetParam();
        ASSERT_EQ(reader.LoadSourceText("s." + kind, kind == "xml" ? source.Xml() : source.Csv()), 0);
    }
    SourceReader reader;
    // Kept across reads within a test, so a field that a read leaves alone still shows its earlier
    // value. Two tests below depend on this.
    ScreenConfig config;
};

INSTANTIATE_TEST_SUITE_P(Forms, ScreenConfigBoth, ::testing::Values("xml", "csv"));

// The frequencies agree with each other: the centre of 1 GHz minus and plus half the 20 MHz span
// gives FA and FB. FOON and ROON are the switches that go with the offsets FO and RO.
const Params kSpectrum = {
    {"CF", "1000000000"}, {"SP", "20000000"},  {"FA", "990000000"}, {"FB", "1010000000"}, {"FOON", "ON"}, {"FO", "50"},
    {"SW", "20000"},      {"RB", "30000"},     {"VB", "10000"},     {"RL", "-10"},        {"ROON", "ON"}, {"RO", "2.5"},
    {"ATDUALCH", "10"},   {"OHMDUALCH", "50"}, {"DGT_EXE", "OFF"},  {"AUNITS", "dBmV"},   {"DD", "10"},   {"VS", "LOG"},
};

TEST_P(ScreenConfigBoth, SpectrumScreen) {
    Load(SourceBuilder().Screen(kSpectrum));
    ASSERT_EQ(reader.ReadScreenConfig(0, config), 0);
    EXPECT_EQ(config.centerFrequency, 1e9);
    EXPECT_EQ(config.span, 2e7);
    EXPECT_EQ(config.startFrequency, 9.9e8);
    EXPECT_EQ(config.stopFrequency, 1.01e9);
    EXPECT_EQ(config.frequencyOffset, 50);
    // SW is in microseconds and the config holds seconds: 20000 becomes 0.02.
    EXPECT_DOUBLE_EQ(config.sweepTime, 0.02);
    EXPECT_EQ(config.resolutionBandwidth, 30000);
    EXPECT_EQ(config.videoBandwidth, 10000);
    EXPECT_EQ(config.referenceLevel, -10);
    // On a logarithmic axis a level in dBmV is displayed unchanged; the LevelDisplay cases show
    // where the two levels differ.
    EXPECT_EQ(config.referenceLevelDisplay, -10);
    EXPECT_EQ(config.referenceOffset, 2.5);
    EXPECT_EQ(config.attenuation, 10);
    EXPECT_EQ(config.impedance, 50);
    EXPECT_EQ(config.unitCode, 1);
    EXPECT_EQ(config.unitText, "dBmV");
    EXPECT_EQ(config.logScale, AxisScale::Logarithmic);
    EXPECT_EQ(config.divisionScale, 10);
    EXPECT_EQ(reader.Digital(0).digitalMode, "OFF");
    EXPECT_EQ(LevelScales(config).levelUnit, "dBmV");
    EXPECT_EQ(LevelScales(config).levelFactor, 1);
    // The reader keeps its own copy of the screen, taken with converted values: the sweep time is
    // 0.02 here too, not the raw 20000.
    EXPECT_EQ(reader.ScreenCopy(0).span, 2e7);
    EXPECT_DOUBLE_EQ(reader.ScreenCopy(0).sweepTime, 0.02);
    EXPECT_EQ(reader.ScreenCopy(0).unitText, "dBmV");
    // A spectrum screen has no digital vertical range, so both ends stay 0 despite its reference
    // level of -10.
    EXPECT_EQ(reader.DigitalVerticalRange(0, 1).top, 0);
    EXPECT_EQ(reader.DigitalVerticalRange(0, 1).bottom, 0);
}

// A span of 0 is a valid value, and the sweep time is converted just as for a swept screen.
// Without the switches and offset values, both offsets read as 0.
TEST_P(ScreenConfigBoth, ZeroSpanScreenWithoutOffsets) {
    Load(SourceBuilder().Screen({{"CF", "100000000"}, {"SP", "0"}, {"SW", "20000"}, {"AUNITS", "dBm"}, {"VS", "LOG"}}));
    ASSERT_EQ(reader.ReadScreenConfig(0, config), 0);
    EXPECT_EQ(config.span, 0);
    EXPECT_DOUBLE_EQ(config.sweepTime, 0.02);
    EXPECT_EQ(config.frequencyOffset, 0); // no "FOON"
    EXPECT_EQ(config.referenceOffset, 0);
    EXPECT_EQ(reader.Digital(0).digitalMode, ""); // no "DGT_EXE": a spectrum screen
}

// The unit, rl, vs and ohm texts go into the source; the four fields after them are expected
// results. The name only labels failures.
struct LevelDisplayCase {
    const char* name;
    const char* unit;
    const char* rl;
    const char* vs;
    const char* ohm;
    double referenceLevel;
    double display;
    const char* levelUnit;
    double levelFactor;
};

TEST_P(ScreenConfigBoth, LevelDisplay) {
    // On a linear axis a dBm level is shown as a voltage, the root of power times impedance: 0 dBm
    // is 0.001 W, so 50 ohms give sqrt(0.05) = 0.2236068 and 75 ohms give sqrt(0.075) = 0.2738613.
    // A level of 0 Volts is replaced by that same 0.2236068, even in referenceLevel. Watts on a
    // log axis are shown in dBm, so 0.001 gives 0. Voltages of 0.5 and below use mV with factor
    // 1000, while 2.236068 stays in V.
    const LevelDisplayCase cases[] = {
        {"dBm on a linear axis", "dBm", "0", "LIN", "50", 0, 0.2236068, "mV", 1000},
        {"dBm on a linear axis at 75 ohms", "dBm", "0", "LIN", "75", 0, 0.2738613, "mV", 1000},
        {"Volts of 0 on a linear axis", "Volts", "0", "LIN", "50", 0.2236068, 0.2236068, "mV", 1000},
        {"Volts on a linear axis", "Volts", "0.5", "LIN", "50", 0.5, 0.5, "mV", 1000},
        {"Watts on a log axis", "Watts", "0.001", "LOG", "50", 0.001, 0, "Watts", 1},
        {"dBuV on a log axis", "dBuV", "60", "LOG", "50", 60, 60, "dBuV", 1},
        {"dBm at +20 on a linear axis", "dBm", "20", "", "50", 20, 2.236068, "V", 1},
    };
    for (const LevelDisplayCase& c : cases) {
        Load(SourceBuilder().Screen({{"AUNITS", c.unit}, {"RL", c.rl}, {"VS", c.vs}, {"OHMDUALCH", c.ohm}}));
        ASSERT_EQ(reader.ReadScreenConfig(0, config), 0) << c.name;
        // The tolerance fits the seven digits given for the expected roots.
        EXPECT_NEAR(config.referenceLevel, c.referenceLevel, 1e-6) << c.name;
        EXPECT_NEAR(config.referenceLevelDisplay, c.display, 1e-6) << c.name;
        const DisplayScales scales = LevelScales(config);
        EXPECT_EQ(scales.levelUnit, c.levelUnit) << c.name;
        EXPECT_NEAR(scales.levelFactor, c.levelFactor, 1e-9) << c.name;
    }
}

TEST_P(ScreenConfigBoth, UnknownLevelUnitKeepsThePreviousCode) {
    Load(SourceBuilder().Screen({{"AUNITS", "Watts"}}).Screen({{"AUNITS", "furlongs"}}));
    ASSERT_EQ(reader.ReadScreenConfig(0, config), 0);
    ASSERT_EQ(config.unitCode, 5);
    // The same config goes into both reads. An unknown unit is no failure: the result is 0 and the
    // text is replaced, but the code stays at 5 from "Watts".
    ASSERT_EQ(reader.ReadScreenConfig(1, config), 0);
    EXPECT_EQ(config.unitCode, 5);
    EXPECT_EQ(config.unitText, "furlongs");
}

// The scale and position parameter names differ by function, so each case names the pair its
// function has to read. The unit text alone does not identify a function: "deg" and "dBm" each
// occur with two codes.
struct DigitalCase {
    const char* function;
    std::int32_t unitCode;
    const char* unitText;
    const char* scaleParameter;
    const char* positionParameter;
    double top;
    double bottom;
};

TEST_P(ScreenConfigBoth, DigitalScreens) {
    // Scale 10 and position -10 for every function.
    const DigitalCase cases[] = {
        {"Freq-Time", 7, "Hz", "DGT_VERTSCALE_FREQ", "DGT_VERTPOSITION", 40, -60},
        {"Phase-Time", 8, "deg", "DGT_VERTSCALE_PHASE", "DGT_VERTPOSITION_PHASE", 40, -60},
        {"Power-Time", 9, "dBm", "DGT_VERTSCALE_POWER", "DGT_VERTPOSITION_POWER", -10, -110},
        {"IQ-Time", 10, "V", "DGT_VERTSCALE_IQ", "DGT_VERTPOSITION_IQ", 40, -60},
        {"PartialFFT", 11, "dBm", "DGT_VERTSCALE_PARTFFT", "DGT_VERTPOSITION_PARTFFT", -10, -110},
        {"Phase-Freq", 12, "deg", "DGT_VERTSCALE_PHAFREQ", "DGT_VERTPOSITION_PHAFREQ", 40, -60},
    };
    for (const DigitalCase& c : cases) {
        // AUNITS and DD are decoys: a reader that took them on a digital screen would report code
        // 5 and a division of 99.
        Load(SourceBuilder().Screen({{"DGT_EXE", "ON"},
                                     {"DGT_MEASFUNCTION", c.function},
                                     {"DGT_HORIZPOSITION", "-1000"},
                                     {"DGT_STOPTIME", "1000"},
                                     {"DGT_HORIZSCALE", "200"},
                                     {"DGT_CAPTTIME", "2000"},
                                     {"DGT_CAPTBW", "5000000"},
                                     {"AUNITS", "Watts"},
                                     {"DD", "99"},
                                     {c.scaleParameter, "10"},
                                     {c.positionParameter, "-10"},
                                     {"VS", "LOG"}}));
        ASSERT_EQ(reader.ReadScreenConfig(0, config), 0) << c.function;
        EXPECT_EQ(config.unitCode, c.unitCode) << c.function;
        EXPECT_EQ(config.unitText, c.unitText) << c.function;
        EXPECT_EQ(config.divisionScale, 10) << c.function;
        const DigitalSettings& digital = reader.Digital(0);
        EXPECT_EQ(digital.measurementFunction, c.function);
        // Digital times are stored as written, unlike SW, which is converted to seconds.
        EXPECT_EQ(digital.startTime, -1000);
        EXPECT_EQ(digital.stopTime, 1000);
        EXPECT_EQ(digital.horizontalScale, 200);
        EXPECT_EQ(digital.captureTime, 2000);
        EXPECT_EQ(digital.captureBandwidth, 5e6);
        VerticalRange range = reader.DigitalVerticalRange(0, 1);
        EXPECT_EQ(range.top, c.top) << c.function;
        EXPECT_EQ(range.bottom, c.bottom) << c.function;
        // Passing 2 instead of 1 halves the top: 40 becomes 20 and -10 becomes -5.
        range = reader.DigitalVerticalRange(0, 2);
        EXPECT_EQ(range.top, c.top / 2) << c.function;
    }
}

TEST_P(ScreenConfigBoth, UnknownDigitalFunctionFails) {
    // Function names match by exact case, so "iq-time" is unknown although "IQ-Time" is supported.
    // The read then returns 1 instead of throwing.
    Load(SourceBuilder().Screen({{"DGT_EXE", "ON"}, {"DGT_MEASFUNCTION", "iq-time"}, {"VS", "LOG"}}));
    // Preset to the opposite of the source's LOG, so that a later assignment would be noticed.
    config.logScale = AxisScale::Linear;
    EXPECT_EQ(reader.ReadScreenConfig(0, config), 1);
    EXPECT_EQ(config.logScale, AxisScale::Linear); // nothing after the function is set
    EXPECT_EQ(reader.DigitalVerticalRange(0, 1).top, 0);
}

TEST_P(ScreenConfigBoth, FourthScreenIsOutsideThePerScreenTables) {
    // The fourth screen does exist in the source, so the exception comes from the table limit and
    // not from a missing screen. The first three have no parameters at all and still read with
    // result 0.
    Load(SourceBuilder().Screen().Screen().Screen().Screen({{"CF", "5"}}));
    for (int s = 0; s < 3; ++s)
        ASSERT_EQ(reader.ReadScreenConfig(s, config), 0);
    try {
        reader.ReadScreenConfig(3, config);
        FAIL() << "screen 3 was read";
    } catch (const ScreenOutOfRange& e) {
        EXPECT_EQ(e.Screen(), 3);
        EXPECT_NE(std::string(e.what()).find("screen 3"), std::string::npos) << e.what();
    }
    EXPECT_THROW(reader.DigitalVerticalRange(3, 1), ScreenOutOfRange);
    EXPECT_THROW(reader.Digital(-1), ScreenOutOfRange);
}

// An absent parameter is accepted, but one that is present without a Value attribute is not. The
// text loads normally and the error appears only when the screen is read. It is written by hand
// because the builder always adds a Value.
TEST(ScreenConfig, ParameterWithoutValueIsAnError) {
    SourceReader reader;
    ASSERT_EQ(reader.LoadSourceText("a.xml", "<AnalyserData><Context Nb=\"0\"><Parameter Id=\"CF\"/></Context>"
                                             "</AnalyserData>"),
              0);
    ScreenConfig config;
    EXPECT_THROW(reader.ReadScreenConfig(0, config), XmlStructureError);
}

} // namespace
} // namespace vantrel
