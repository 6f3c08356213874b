/*
 * Turns one settings line into a double, or into nothing when some part of the line does not
 * belong to the number. ReadNumber first drops the blanks, then hands text starting with & to
 * ReadPrefixedInteger and copies anything else piece by piece into a form std::from_chars takes
 * whole. Because the grammar is checked during the copy, words such as inf and nan, which
 * std::from_chars would accept, are turned away before the conversion.
 */
#include "settings/number_text.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace vantrel::settings_text {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::optional<double> ReadPrefixedInteger(std::string_view text) {
    const char kind = text[1];
    const int base = (kind == 'H' || kind == 'h') ? 16 : (kind == 'O' || kind == 'o') ? 8 : 0;
    if (base == 0 || text.size() < 3) {
        return std::nullopt;
    }
    // Being unsigned, this makes std::from_chars refuse a minus sign: &H-1 gives nothing, while
    // &HFF gives 255 and &O17 gives 15.
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data() + 2, text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return static_cast<double>(value);
}

} // namespace

std::optional<double> ReadNumber(std::string_view line) {
    std::string text;
    text.reserve(line.size());
    for (const char c : line) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            text += c;
        }
    }
    if (text.empty()) {
        return std::nullopt;
    }
    if (text[0] == '&') {
        return ReadPrefixedInteger(text);
    }

    // Rebuilt in the form std::from_chars reads: no "+", "e" for the exponent.
    std::string normal;
    std::size_t i = 0;
    if (text[i] == '+' || text[i] == '-') {
        if (text[i] == '-') {
            normal += '-';
        }
        ++i;
    }
    // Counts the digits on both sides of the point together, so .5 and 5. are numbers but a lone
    // point or sign is not.
    std::size_t digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) {
        normal += text[i];
    }
    if (i < text.size() && text[i] == '.') {
        normal += text[i++];
        for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) {
            normal += text[i];
        }
    }
    if (digits == 0) {
        return std::nullopt;
    }
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        normal += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            normal += text[i++];
        }
        std::size_t exponentDigits = 0;
        for (; i < text.size() && IsDigit(text[i]); ++i, ++exponentDigits) {
            normal += text[i];
        }
        if (exponentDigits == 0) {
            return std::nullopt;
        }
    }
    // A second point ends here: 1.2.3 stops with .3 unread.
    if (i != text.size()) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (error != std::errc() || end != normal.data() + normal.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace vantrel::settings_text
