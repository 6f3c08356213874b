#pragma once

#include "common/errors.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel {

// value itself; ArithmeticError naming `what` when it is not finite, so that no infinity or NaN
// reaches a cell, an axis or a later computation.
inline double Finite(double value, std::string_view what) {
    if (!std::isfinite(value))
        throw ArithmeticError(std::string(what) + ": the result is not a finite number");
    return value;
}

// Finite, naming the screen too ("what of screen N"); the name is built only for the error, as
// some values pass here point by point.
inline double FiniteOnScreen(double value, const char* what, std::int32_t screen) {
    if (std::isfinite(value))
        return value;
    return Finite(value, std::string(what) + " of screen " + std::to_string(screen));
}

// numerator / denominator; ArithmeticError naming `what` when there is no finite quotient (a zero
// display factor, or an overflow).
inline double Quotient(double numerator, double denominator, std::string_view what) {
    const double value = numerator / denominator;
    if (!std::isfinite(value)) {
        if (denominator == 0)
            throw ArithmeticError(std::string(what) + ": division by zero");
        throw ArithmeticError(std::string(what) + ": the result is not a finite number");
    }
    return value;
}

// text without the characters of `blanks` at either end (only spaces unless told): the sources
// and the unit table pad their texts with blanks that no cell shows.
inline std::string_view Trim(std::string_view text, std::string_view blanks = " ") {
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

} // namespace vantrel
