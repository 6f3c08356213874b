#pragma once

// Small helpers shared by the report's cell blocks; not part of their interface.

#include "reader/reader_errors.h"
#include "reader/records.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace vantrel::report_support {

// A divisor of 0 has no quotient: ArithmeticError naming what was to be divided by it.
inline void RequireDivisor(double divisor, std::string_view what) {
    if (divisor == 0 || std::isnan(divisor))
        throw ArithmeticError(std::string(what) + ": division by " + std::to_string(divisor));
}

// Rows and columns of the block layout are 16-bit; a position outside it is an error, not a wrap.
inline std::int16_t Int16(std::int64_t position) {
    if (position < std::numeric_limits<std::int16_t>::min() || position > std::numeric_limits<std::int16_t>::max())
        throw NumberOutOfRange("the sheet position " + std::to_string(position) + " is outside 16 bits");
    return static_cast<std::int16_t>(position);
}

// 1-based screen number as the sheets print it.
inline std::string ScreenNumberText(std::int32_t s) {
    return std::to_string(static_cast<std::int64_t>(s) + 1);
}

inline bool IsDigitalScreen(const DigitalSettings& digital) {
    return digital.digitalMode == "ON";
}

} // namespace vantrel::report_support
