#pragma once

#include <optional>
#include <string_view>

namespace vantrel::settings_text {

// A settings line read as one number. Unlike ParseNumber, which reads the number at the start of
// a text and gives 0 when there is none, the whole line must be the number, so that a damaged line
// keeps its setting: blanks, tabs and line breaks are ignored wherever they stand; then an optional
// sign, digits with at most one ".", and an optional exponent introduced by E or D (either case)
// with an optional sign; or &H / &O followed by hexadecimal / octal digits (at most 64 bits).
// Empty text, any other character, or a value beyond the double range ("1e999", and "1e-400",
// which ParseNumber reads as 0) gives nothing. "." is the decimal point whatever the locale.
std::optional<double> ReadNumber(std::string_view line);

} // namespace vantrel::settings_text
