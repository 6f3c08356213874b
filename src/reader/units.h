#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel {

// Level conversions, all through dBm. `impedance` is the conversion impedance of the screen
// being read: 75 selects the 75-ohm formulas, every other value the 50-ohm ones.
//
// ToDbm: a level in `unit` to dBm. For "Volts" and "Watts" a value that is zero, negative or
// NaN is first replaced by the level of 0 dBm in that unit, and the replacement is written
// back into `value`. Recognised units: "dBm", "dBmV", "dBuV", "dBuVemf", "dBpW", "Volts",
// "Watts"; any other text gives 0.
double ToDbm(double& value, std::string_view unit, std::int16_t impedance);

// FromDbm: dBm to a level in `unit`. Recognised: "dBm", "dBmV", "dBｵV", "dBｵVemf" (the
// micro-volt units only in this spelling: "dBuV" gives 0 here), "dBpW", "Volts", "Watts"; any
// other text gives 0. Throws ArithmeticError when the result overflows a double.
double FromDbm(double level, std::string_view unit, std::int16_t impedance);

// FromDbm(ToDbm(value, from), to); ToDbm may rewrite `value` as described above.
double ConvertLevel(double& value, std::string_view from, std::string_view to, std::int16_t impedance);

// A value in engineering form: the value scaled to the unit's prefix, and the unit text.
struct ScaledValue {
    double value = 0;
    std::string_view unit;
    friend bool operator==(const ScaledValue&, const ScaledValue&) = default;
};

// Hz, kHz, MHz, GHz by the decade of |v| (ln(v)/ln(10)/3 rounded down, limited to 0..3), so
// exact powers of a thousand fall to the lower prefix (1000 -> 1000 "Hz"). 0 or NaN -> 0 "Hz".
ScaledValue FormatFrequency(double value);
// |v| >= 1: "sec"; >= 0.001: "msec"; below: "usec". 0 or NaN -> 0 "sec".
ScaledValue FormatTime(double value);
// |v| >= 1: "V"; > 0.001: "mV"; > 0.000001: "uV"; below: "nV". 0 or NaN -> 0 "V".
ScaledValue FormatVolts(double value);
// |v| >= 1: "W"; > 0.001: "mW"; > 0.000001: "uW"; below: "nW". 0 or NaN -> 0 "W".
ScaledValue FormatWatts(double value);

// The display names of the level units, indices 0..10, as the report's tables name them.
using UnitNames = std::array<std::string, 11>;
inline constexpr std::array<std::string_view, 11> kUnitNames = {
    "dBm", "dBmV", "dBuV", "dBuVemf", "dBpW", "W", "V", "Hz", "degree", "mV", "dB",
};
// The range of unit codes the chart accepts for a screen.
inline constexpr std::int32_t kUnitCodeMin = 0;
inline constexpr std::int32_t kUnitCodeMax = 13;

} // namespace vantrel
