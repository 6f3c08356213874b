#include "common/parse_number.h"

#include "common/errors.h"
#include "common/utf8.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

namespace vantrel {
namespace {

bool IsIgnored(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

// The significant characters of a decimal number, collected without the ignored blanks so
// that std::from_chars can convert them. Short numbers stay on the stack; a long run of
// digits moves to the heap once.
class NumberText {
public:
    void Push(char c) {
        if (m_size < m_small.size()) {
            m_small[m_size++] = c;
            return;
        }
        if (m_large.empty())
            m_large.assign(m_small.data(), m_size);
        m_large.push_back(c);
        ++m_size;
    }
    const char* Begin() const { return m_large.empty() ? m_small.data() : m_large.data(); }
    const char* End() const { return Begin() + m_size; }

private:
    std::array<char, 64> m_small{};
    std::string m_large;
    std::size_t m_size = 0;
};

double ParseRadixInteger(std::string_view text, std::size_t i, int radix) {
    double value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsIgnored(c))
            continue;
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (radix == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (radix == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0 || digit >= radix)
            break;
        value = value * radix + digit;
    }
    if (!std::isfinite(value))
        throw NumberOutOfRange("the number " + QuotedExcerpt(text) + " is too large");
    return value;
}

// Whether the character after a number's text lets the number end there: the general
// reading skips blanks and takes points, exponents and digits into the number.
bool EndsNumber(const char* stop, const char* end) {
    if (stop == end)
        return true;
    const char c = *stop;
    return !(IsIgnored(c) || c == '.' || c == 'e' || c == 'E' || c == 'd' || c == 'D' || (c >= '0' && c <= '9'));
}

// Digits with at most one point and at most 15 digits, like the levels of a trace ("-87.25"):
// the digits as an integer and the power of ten of the decimals are both exact doubles, so
// their quotient is the correctly rounded value, the same that std::from_chars gives, at a
// fraction of its cost. Returns false, with nothing read, for any other text.
bool ParseShortDecimal(const char* p, const char* end, bool negative, double& value) {
    static constexpr std::array<double, 16> kPowersOfTen = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::uint64_t digits = 0;
    int count = 0;
    int decimals = 0;
    bool point = false;
    for (; p != end; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9') {
            if (++count > 15)
                return false;
            digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
            decimals += point ? 1 : 0;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (count == 0 || !EndsNumber(p, end))
        return false;
    const double magnitude = static_cast<double>(digits) / kPowersOfTen[static_cast<std::size_t>(decimals)];
    value = negative && magnitude != 0 ? -magnitude : magnitude;
    return true;
}

// The common case, a plain decimal without blanks or a D exponent, converted in place.
// Returns false when the text needs the general reading.
bool ParsePlainDecimal(std::string_view text, double& value) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    const char* p = begin;
    const bool negative = p != end && *p == '-';
    if (negative)
        ++p;
    if (p == end || !((*p >= '0' && *p <= '9') || *p == '.'))
        return false;
    if (ParseShortDecimal(p, end, negative, value))
        return true;
    const auto [stop, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    if (ec != std::errc() || !std::isfinite(value))
        return false;
    if (!EndsNumber(stop, end))
        return false;
    if (value == 0)
        value = 0.0;
    return true;
}

} // namespace

namespace {

void AppendEscaped(std::string& out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
}

// The text with every control character shown as "\x" and two hexadecimal digits: C0 (a byte
// below 0x20), DEL and C1 (U+0080 to U+009F, shown by its code point), and every byte that is no
// part of a UTF-8 character. A source's text goes to terminals, logs and message boxes, where
// ESC or BEL would act (clear the screen, set a title, ring) instead of being seen.
std::string VisibleText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto [codePoint, length] = Utf8SequenceAt(text, at);
        if (length == 0 || codePoint < 0x20 || codePoint == 0x7F) {
            AppendEscaped(out, static_cast<unsigned char>(text[at]));
            ++at;
        } else if (codePoint >= 0x80 && codePoint < 0xA0) {
            AppendEscaped(out, static_cast<unsigned char>(codePoint));
            at += length;
        } else {
            out.append(text.substr(at, length));
            at += length;
        }
    }
    return out;
}

} // namespace

std::string QuotedExcerpt(std::string_view text) {
    if (text.size() <= kQuotedExcerptLength)
        return "\"" + VisibleText(text) + "\"";
    std::size_t cut = kQuotedExcerptLength;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return "\"" + VisibleText(text.substr(0, cut)) + "...\"";
}

double ParseNumber(std::string_view text) {
    if (double value = 0; ParsePlainDecimal(text, value))
        return value;
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto skip = [&] {
        while (i < n && IsIgnored(text[i]))
            ++i;
    };

    skip();
    if (i < n && text[i] == '&') {
        ++i;
        skip();
        if (i < n && (text[i] == 'H' || text[i] == 'h'))
            return ParseRadixInteger(text, i + 1, 16);
        if (i < n && (text[i] == 'O' || text[i] == 'o'))
            return ParseRadixInteger(text, i + 1, 8);
        return 0;
    }

    NumberText number;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            number.Push('-');
        ++i;
    }

    // Decimal magnitude of the mantissa: digits before the point (leading zeros aside), or
    // minus the zeros right after the point. Only used to tell overflow from underflow.
    long magnitude = 0;
    bool anyDigit = false;
    bool nonZeroSeen = false;
    bool pointSeen = false;
    for (; i < n; ++i) {
        const char c = text[i];
        if (IsIgnored(c))
            continue;
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            if (c != '0')
                nonZeroSeen = true;
            if (!pointSeen && nonZeroSeen)
                ++magnitude;
            else if (pointSeen && !nonZeroSeen)
                --magnitude;
            number.Push(c);
        } else if (c == '.' && !pointSeen) {
            pointSeen = true;
            number.Push('.');
        } else {
            break;
        }
    }
    if (!anyDigit)
        return 0;

    if (i < n && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        std::size_t j = i + 1;
        auto skipFromJ = [&] {
            while (j < n && IsIgnored(text[j]))
                ++j;
        };
        skipFromJ();
        bool negative = false;
        if (j < n && (text[j] == '+' || text[j] == '-')) {
            negative = text[j] == '-';
            ++j;
        }
        // Saturating keeps the exponent text short; any exponent this large already lies far
        // outside the range of a double in both directions.
        constexpr long kExponentCap = 100000;
        long exponent = 0;
        bool exponentDigit = false;
        for (; j < n; ++j) {
            const char c = text[j];
            if (IsIgnored(c))
                continue;
            if (c < '0' || c > '9')
                break;
            exponentDigit = true;
            exponent = std::min(kExponentCap, exponent * 10 + (c - '0'));
        }
        if (exponentDigit) {
            if (negative)
                exponent = -exponent;
            magnitude += exponent;
            number.Push('e');
            std::array<char, 16> digits{};
            const auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), exponent);
            (void)ec;
            for (const char* p = digits.data(); p != end; ++p)
                number.Push(*p);
        }
    }

    double value = 0;
    const auto [ptr, ec] = std::from_chars(number.Begin(), number.End(), value, std::chars_format::general);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        if (magnitude > 0)
            throw NumberOutOfRange("the number " + QuotedExcerpt(text) + " is too large");
        return 0;
    }
    if (ec != std::errc() || !std::isfinite(value))
        throw NumberOutOfRange("the number " + QuotedExcerpt(text) + " cannot be read");
    return value == 0 ? 0.0 : value;
}

double RoundHalfEven(double value) {
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction > 0.5)
        return lower + 1;
    if (fraction < 0.5)
        return lower;
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

namespace {

template <class Int> Int RoundChecked(double value, const char* width) {
    if (const std::optional<Int> rounded = RoundHalfEvenTo<Int>(value))
        return *rounded;
    std::array<char, 32> shown{};
    const auto [end, ec] = std::to_chars(shown.data(), shown.data() + shown.size(), value);
    (void)ec;
    throw NumberOutOfRange("the value " + std::string(shown.data(), end) + " does not fit a " + width + " integer");
}

} // namespace

std::int16_t RoundToInt16(double value) {
    return RoundChecked<std::int16_t>(value, "16-bit");
}
std::int32_t RoundToInt32(double value) {
    return RoundChecked<std::int32_t>(value, "32-bit");
}

} // namespace vantrel
