#pragma once

#include "common/colour.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace vantrel::excel {

// Raised by every workbook-engine call that fails: a bad sheet name, a cell beyond the
// sheet's limits, a non-finite number, a table that does not fit its range, a missing
// chart object, series or point, a failed save (the message names the path and reason).
// The model is unchanged by a call that raises, unless the call's contract says otherwise.
class ExcelError : public std::runtime_error {
public:
    explicit ExcelError(const std::string& what) : std::runtime_error(what) {}
};

// ExcelError unless v is a finite number; what names the property being set.
inline void CheckFinite(double v, const char* what) {
    if (!std::isfinite(v))
        throw ExcelError(std::string(what) + ": the value is not a finite number");
}

// ExcelError unless c is a colour value 0 to 16777215 (red + 256 * green + 65536 * blue).
inline void CheckColour(Colour c) {
    if (c < 0 || c > 0xFFFFFF)
        throw ExcelError("colour " + std::to_string(c) + " is outside 0 to 16777215");
}

// The enum E of a numeric constant when it is one of allowed; otherwise ExcelError
// "<what> <value> <problem>", as in "tick mark 7 is not -4142, 2, 3 or 4".
template <typename E>
E CheckedEnum(int value, std::initializer_list<int> allowed, const char* what, const char* problem) {
    if (std::find(allowed.begin(), allowed.end(), value) == allowed.end())
        throw ExcelError(std::string(what) + " " + std::to_string(value) + " " + problem);
    return static_cast<E>(value);
}

} // namespace vantrel::excel
