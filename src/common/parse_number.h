#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// Reads the number at the start of a text, the way every number of a source file is read
// ("Data.ini" lines follow the same grammar but must be the number whole: settings_text::ReadNumber):
// - blanks, tabs and line feeds are ignored wherever they stand ("1 2" reads 12);
// - then an optional sign, digits with at most one decimal point "." (whatever the locale),
//   and an optional exponent introduced by E or D in either case, with an optional sign;
// - "&H" and "&O" (either case) introduce hexadecimal and octal integers, read unsigned;
// - reading stops at the first character that does not fit; an exponent letter without
//   digits after it is ignored ("1e" reads 1);
// - a text with no number gives 0 ("", "-", ".", "NaN", "inf", "abc" all give 0).
// A value whose magnitude is below the smallest double reads as 0; one above the largest
// double ("1e400") throws NumberOutOfRange, because no report cell can hold infinity.
// Never returns negative zero, NaN or an infinity.
double ParseNumber(std::string_view text);

// text between double quotes, as a message shows an offending text: at most kQuotedExcerptLength
// bytes of it (never half a UTF-8 sequence), followed by "..." inside the quotes when there is
// more, so that a runaway text cannot flood a message. Control characters (C0, DEL, C1) and bytes
// that are no UTF-8 show as "\x" and two hexadecimal digits ("\x1B"), so that none reaches a
// terminal.
inline constexpr std::size_t kQuotedExcerptLength = 40;
std::string QuotedExcerpt(std::string_view text);

// The nearest integer, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double RoundHalfEven(double value);

// RoundHalfEven, then narrowed to Int; nothing when the rounded value lies outside Int (32767.5
// does not fit 16 bits, -32768.5 does) or is NaN. For fields of up to 32 bits, whose limits a
// double holds exactly.
template <std::signed_integral Int> std::optional<Int> RoundHalfEvenTo(double value) {
    static_assert(sizeof(Int) <= 4, "a wider field's limits are not exact doubles");
    const double rounded = RoundHalfEven(value);
    if (!(rounded >= static_cast<double>(std::numeric_limits<Int>::min()) &&
          rounded <= static_cast<double>(std::numeric_limits<Int>::max())))
        return std::nullopt;
    return static_cast<Int>(rounded);
}

// RoundHalfEvenTo, for a value that must fit: throws NumberOutOfRange when the rounded
// value lies outside the field or is NaN.
std::int16_t RoundToInt16(double value);
std::int32_t RoundToInt32(double value);

} // namespace vantrel
