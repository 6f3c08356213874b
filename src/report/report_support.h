#pragma once

// Small helpers shared by the report's cell blocks; not part of their interface.

#include "reader/reader_errors.h"
#include "reader/records.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel::report_support {

// A divisor of 0 has no quotient: ArithmeticError naming what was to be divided by it.
inline void RequireDivisor(double divisor, std::string_view what) {
    if (divisor == 0 || std::isnan(divisor))
        throw ArithmeticError(std::string(what) + ": division by " + std::to_string(divisor));
}

// 1-based screen number as the sheets print it.
inline std::string ScreenNumberText(std::int32_t s) {
    return std::to_string(static_cast<std::int64_t>(s) + 1);
}

inline bool IsDigitalScreen(const DigitalSettings& digital) {
    return digital.digitalMode == "ON";
}

} // namespace vantrel::report_support
