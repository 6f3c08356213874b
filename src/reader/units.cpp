/*
 * Converts signal levels between units and scales values to a prefixed unit for display. Level
 * conversions meet in dBm: ConvertLevel passes the result of ToDbm to FromDbm, and the impedance
 * picks the constants on both sides. No state is kept between calls, but ToDbm can write to its
 * argument. The Format functions choose the prefix from the magnitude and keep the sign.
 */
#include "reader/units.h"

#include "reader/reader_errors.h"

#include <algorithm>
#include <cmath>

namespace vantrel {
namespace {

constexpr std::int16_t kImpedance75 = 75;
// "dBｵV" and "dBｵVemf", with the half-width katakana letter the instrument's tables use.
constexpr std::string_view kDbMicroVolt = "dB\xEF\xBD\xB5V";
constexpr std::string_view kDbMicroVoltEmf = "dB\xEF\xBD\xB5Vemf";

// A quotient of natural logarithms can differ from std::log10 in the last digits, so swapping one
// for the other may change results slightly.
double Log10(double x) {
    return std::log(x) / std::log(10.0);
}

ScaledValue FormatBands(double value, std::string_view base, std::string_view milli, std::string_view micro,
                        std::string_view nano) {
    if (std::isnan(value) || value == 0)
        return {0, base};
    const double sign = value < 0 ? -1 : 1;
    const double a = std::fabs(value);
    if (a >= 1)
        return {value, base};
    // The bound is exclusive: exactly 0.001 falls through and becomes 1000 micro, while FormatTime
    // gives 1 "msec" for the same number.
    if (a > 0.001)
        return {sign * a * 1000, milli};
    if (a > 0.000001)
        return {sign * a * 1000000, micro};
    return {sign * a * 1000000000, nano};
}

} // namespace

double ToDbm(double& value, std::string_view unit, std::int16_t impedance) {
    const bool ohm75 = impedance == kImpedance75;
    if (unit == "dBm")
        return value;
    if (unit == "dBmV")
        return ohm75 ? value - (47 + 1.75) : value - 47;
    // The voltage units lose a further 1.75 dB at 75 ohms: 107 dBuV is 0 dBm at 50 ohms and -1.75
    // dBm at 75.
    if (unit == "dBuV")
        return ohm75 ? value - (107 + 1.75) : value - 107;
    if (unit == "dBuVemf")
        return ohm75 ? value - (113 + 1.75) : value - 113;
    // A power unit, so the impedance plays no part.
    if (unit == "dBpW")
        return value - 90;
    if (unit == "Volts" || unit == "Watts") {
        // The logarithm has no value for these; the level of 0 dBm stands in, and the caller
        // sees it (the reference level of a screen is rewritten this way).
        if (!(value > 0))
            value = FromDbm(0, unit, impedance);
        // At 50 ohms 1 V gives 0 + 13.01029 dBm, that is 20 mW. FromDbm undoes this with about the
        // same offset divided by 20, so the two pairs of constants must change together.
        if (unit == "Volts")
            return 20 * Log10(value) + (ohm75 ? 11.24938 : 13.01029);
        return 10 * Log10(value) + 30;
    }
    return 0;
}

double FromDbm(double level, std::string_view unit, std::int16_t impedance) {
    const bool ohm75 = impedance == kImpedance75;
    double result = 0;
    if (unit == "dBm")
        result = level;
    else if (unit == "dBmV")
        result = ohm75 ? (level + 47) + 1.75 : level + 47;
    else if (unit == kDbMicroVolt)
        result = ohm75 ? (level + 107) + 1.75 : level + 107;
    else if (unit == kDbMicroVoltEmf)
        result = ohm75 ? (level + 113) + 1.75 : level + 113;
    else if (unit == "dBpW")
        result = level + 90;
    else if (unit == "Volts")
        result = std::pow(10.0, level / 20 - (ohm75 ? 0.562469 : 0.6505149));
    else if (unit == "Watts")
        result = std::pow(10.0, level / 10 - 3);
    // Infinity comes from the two pow branches when the level is very high. A NaN level also
    // throws here if the unit is recognised; with an unknown unit the result is still 0 and
    // passes.
    if (!std::isfinite(result))
        throw ArithmeticError("the level " + std::to_string(level) + " dBm overflows in " + std::string(unit));
    return result;
}

// An unrecognised `from` counts as 0 dBm, so converting it to "dBmV" at 50 ohms gives 47.
double ConvertLevel(double& value, std::string_view from, std::string_view to, std::int16_t impedance) {
    return FromDbm(ToDbm(value, from, impedance), to, impedance);
}

ScaledValue FormatFrequency(double value) {
    if (std::isnan(value) || value == 0)
        return {0, "Hz"};
    double sign = 1;
    if (value < 0) {
        sign = -1;
        value = -value;
    }
    // Computed as ln/ln/3 on purpose: exact powers of a thousand come out just below the
    // integer and fall to the lower prefix, which the reports have always shown.
    double decade = std::floor(std::log(value) / std::log(10.0) / 3);
    // Keeps the array index in range: 0.5 has decade -1 and stays 0.5 "Hz", and 5e12 has decade 4
    // and becomes 5000 "GHz".
    decade = std::clamp(decade, 0.0, 3.0);
    static constexpr std::array<std::string_view, 4> kUnits = {"Hz", "kHz", "MHz", "GHz"};
    static constexpr std::array<double, 4> kScale = {1, 1e3, 1e6, 1e9};
    const auto e = static_cast<std::size_t>(decade);
    return {(sign * value) / kScale[e], kUnits[e]};
}

ScaledValue FormatTime(double value) {
    if (std::isnan(value) || value == 0)
        return {0, "sec"};
    const double sign = value < 0 ? -1 : 1;
    const double a = std::fabs(value);
    if (a >= 1)
        return {value, "sec"};
    if (a >= 0.001)
        return {sign * a * 1000, "msec"};
    // There is no smaller prefix, so 5e-9 comes out as 0.005 "usec".
    return {sign * a * 1000000, "usec"};
}

ScaledValue FormatVolts(double value) {
    return FormatBands(value, "V", "mV", "uV", "nV");
}
ScaledValue FormatWatts(double value) {
    return FormatBands(value, "W", "mW", "uW", "nW");
}

} // namespace vantrel
