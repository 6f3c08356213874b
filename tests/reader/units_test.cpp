/*
 * Table-driven checks of the helpers that scale numbers to a prefixed unit, convert levels between
 * units by way of dBm, and round to powers of ten. Most tests walk a list of inputs with expected
 * results, so a new case is one more row. The rows fix what happens at the edges: band limits,
 * zero, negative numbers, NaN and unknown units. ToDbm can also rewrite the level passed to it, so
 * the tests give it a local variable and look at that afterwards.
 */
#include "reader/axis_decades.h"
#include "reader/reader_errors.h"
#include "reader/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace vantrel {
namespace {

// The formatter is held as a std::function so that one loop can run all four of them; name only
// labels failures.
struct NotationCase {
    const char* name;
    std::function<ScaledValue(double)> format;
    double value;
    double scaled;
    std::string_view unit;
};

TEST(EngineeringNotation, ScalesToTheUnitPrefix) {
    // The magnitude picks the prefix and the sign is kept. The same limit can fall on different
    // sides: 0.001 is 1 msec as a time but 1000 uV as a voltage. Past the highest prefix the
    // number just grows, as in 2000 GHz.
    const NotationCase cases[] = {
        {"frequency", FormatFrequency, 1500, 1.5, "kHz"},
        {"frequency", FormatFrequency, 999, 999, "Hz"},
        {"frequency", FormatFrequency, -2500000, -2.5, "MHz"},
        {"frequency", FormatFrequency, 0.5, 0.5, "Hz"},
        {"frequency", FormatFrequency, 2e12, 2000, "GHz"},
        // Exact powers of a thousand fall to the lower prefix.
        {"frequency", FormatFrequency, 1000, 1000, "Hz"},
        {"frequency", FormatFrequency, 1000000, 1000, "kHz"},
        {"frequency", FormatFrequency, 0, 0, "Hz"},
        {"frequency", FormatFrequency, std::nan(""), 0, "Hz"},
        {"time", FormatTime, 0.001, 1, "msec"},
        {"time", FormatTime, 0.0005, 500, "usec"},
        {"time", FormatTime, -0.02, -20, "msec"},
        {"time", FormatTime, 2.5, 2.5, "sec"},
        {"time", FormatTime, 1e-9, 0.001, "usec"}, // no nano band
        {"time", FormatTime, 0, 0, "sec"},
        {"volts", FormatVolts, 0.001, 1000, "uV"}, // exactly 0.001 is in the micro band
        {"volts", FormatVolts, 0.0015, 1.5, "mV"},
        {"volts", FormatVolts, 1e-9, 1, "nV"},
        {"volts", FormatVolts, -0.5, -500, "mV"},
        {"volts", FormatVolts, 3, 3, "V"},
        {"volts", FormatVolts, std::nan(""), 0, "V"},
        {"watts", FormatWatts, 0.0005, 500, "uW"},
        {"watts", FormatWatts, 5e-7, 500, "nW"},
        {"watts", FormatWatts, 0.01, 10, "mW"},
        {"watts", FormatWatts, 0, 0, "W"},
    };
    for (const NotationCase& c : cases) {
        const ScaledValue result = c.format(c.value);
        EXPECT_DOUBLE_EQ(result.value, c.scaled) << c.name << " " << c.value;
        EXPECT_EQ(result.unit, c.unit) << c.name << " " << c.value;
    }
}

// A tolerance of 0 asks for the exact result, here the 0 returned for units that are not accepted.
struct LevelCase {
    double value;
    const char* from;
    const char* to;
    std::int16_t impedance;
    double expected;
    double tolerance;
};

TEST(LevelConversion, GoesThroughDbm) {
    // Impedance counts between voltage and power: 107 dBuV is 107 - 107 = 0 dBm at 50 ohms but 107
    // - 108.75 = -1.75 dBm at 75. Going back, 0 dBm at 50 ohms is sqrt(0.001 * 50), about 0.2236
    // V. Between dBpW and dBm the difference is a plain 90.
    const LevelCase cases[] = {
        {107, "dBuV", "dBm", 50, 0, 1e-12},
        {107, "dBuV", "dBm", 75, -1.75, 1e-12},
        {0, "dBmV", "dBm", 50, -47, 1e-12},
        {0, "dBmV", "dBm", 75, -48.75, 1e-12},
        {113, "dBuVemf", "dBm", 50, 0, 1e-12},
        {90, "dBpW", "dBm", 75, 0, 1e-12},
        {0.001, "Watts", "dBm", 50, 0, 1e-13},
        {0, "dBm", "Volts", 50, 0.2236068, 1e-6},
        {0, "dBm", "Volts", 75, 0.2738613, 1e-6},
        {0, "dBm", "Watts", 50, 0.001, 1e-15},
        {-47, "dBm", "dBmV", 50, 0, 1e-12},
        {-107, "dBm", "dB\xEF\xBD\xB5V", 75, 1.75, 1e-12},
        {-113, "dBm", "dB\xEF\xBD\xB5Vemf", 50, 0, 1e-12},
        {-90, "dBm", "dBpW", 50, 0, 1e-12},
        // The ASCII spellings of the micro-volt units are not targets, and unknown texts give 0.
        {10, "dBm", "dBuV", 50, 0, 0},
        {10, "dBm", "dBuVemf", 50, 0, 0},
        {10, "furlong", "dBm", 50, 0, 0},
        {10, "dbm", "dBm", 50, 0, 0},
    };
    for (const LevelCase& c : cases) {
        double value = c.value;
        EXPECT_NEAR(ConvertLevel(value, c.from, c.to, c.impedance), c.expected, c.tolerance)
            << c.value << " " << c.from << " -> " << c.to << " at " << c.impedance;
    }
}

TEST(LevelConversion, NonPositiveVoltsAndWattsBecomeTheZeroDbmLevel) {
    const std::pair<double, const char*> cases[] = {{0, "Volts"}, {-1, "Volts"}, {std::nan(""), "Volts"}, {0, "Watts"}};
    for (const auto& [start, unit] : cases) {
        double value = start;
        // Zero, negative numbers and NaN have no usable logarithm, so the level is replaced by the
        // one that stands for 0 dBm and then converted.
        const double dbm = ToDbm(value, unit, 50);
        EXPECT_NEAR(dbm, 0, 1e-5) << unit;
        EXPECT_DOUBLE_EQ(value, FromDbm(0, unit, 50)) << "the caller's value is rewritten";
    }
    double zero = 0;
    // The result is a little under 0, which is why the loop above allows 1e-5.
    EXPECT_NEAR(ToDbm(zero, "Volts", 50), -0.000008, 1e-6);
    EXPECT_NEAR(zero, 0.2236, 1e-4);
    double positive = 0.5;
    ToDbm(positive, "Volts", 50);
    // A positive level is converted without being changed.
    EXPECT_EQ(positive, 0.5);
}

TEST(LevelConversion, OverflowIsAnError) {
    // This needs a power of ten near 50000, while a double ends at about 1.8e308; it throws
    // instead of returning infinity.
    EXPECT_THROW(FromDbm(1e6, "Volts", 50), ArithmeticError);
}

TEST(Decades, AtOrAboveAndAtOrBelow) {
    // An exact power stays as it is and 1.0001 already goes up to 10. The inputs below 1, even -5,
    // give 1.
    const std::pair<double, double> above[] = {{0.5, 1}, {1, 1}, {1.0001, 10}, {3000, 10000}, {-5, 1}, {10, 10}};
    for (const auto& [x, expected] : above)
        EXPECT_EQ(DecadeAtOrAbove(x), expected) << x;
    // Close to the next power the result can lie above the input: 95 gives 100, while 80 gives 10
    // and 9.0909 gives 1. Zero is returned as zero.
    const std::pair<double, double> below[] = {{95, 100}, {80, 10}, {2e10, 1e10}, {0, 0}, {9.0909, 1}};
    for (const auto& [x, expected] : below)
        EXPECT_DOUBLE_EQ(DecadeAtOrBelow(x), expected) << x;
    // Unlike DecadeAtOrAbove, which takes -5, this one throws on a negative number.
    EXPECT_THROW(DecadeAtOrBelow(-1), ArithmeticError);
    EXPECT_THROW(DecadeAtOrBelow(std::nan("")), ArithmeticError);
}

} // namespace
} // namespace vantrel
