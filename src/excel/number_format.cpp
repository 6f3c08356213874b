/*
 * Turns a cell value into the text the sheet shows for it. DisplayText returns text and booleans
 * directly; for a number it tries the format as a digit pattern, then as a date, and otherwise
 * falls back to FormatGeneral. Digit patterns, and General numbers whose shortest form does not
 * fit, are rounded by DecimalParts, so both follow one rounding rule. BuiltinNumberFormatId stands
 * apart as a lookup of the file's format ids, and nothing here keeps state between calls.
 */
#include "excel/number_format.h"

#include "excel/typed_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vantrel::excel {

namespace {

// Splits |value| rounded to `decimals` places into its integer digits (no leading zeros,
// "" for zero) and exactly `decimals` fraction digits. Rounding works on the 15 significant
// digits the spreadsheet keeps, half away from zero, so 2.675 with two places gives 2.68.
void DecimalParts(double value, int decimals, std::string& intPart, std::string& fracPart) {
    value = std::fabs(value);
    intPart.clear();
    fracPart.assign(static_cast<std::size_t>(decimals), '0');
    if (value == 0)
        return;
    char buf[40];
    // One digit before the point and 14 after it make the 15 significant digits: 2.675 gives
    // 267500000000000 with exponent 0.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
    std::string digits;
    std::size_t e = s.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] != '.')
            digits.push_back(s[i]);
    int exponent = std::atoi(std::string(s.substr(e + 1)).c_str());
    // digits d0 d1 ... represent d0.d1d2... x 10^exponent; point sits after index exponent.
    int pointPos = exponent + 1;    // number of integer digits (may be <= 0)
    int keep = pointPos + decimals; // digits kept from the start
    // The first digit lies more than one place beyond the last one shown, so the value rounds to
    // zero: 0.004 to one place has keep at -1.
    if (keep < 0)
        return;
    std::string kept;
    if (keep < static_cast<int>(digits.size())) {
        // 2.675 to two places keeps 267, and the 5 that follows raises it to 268. With keep at 0
        // nothing is kept, yet the first digit still decides: 0.06 to one place becomes 0.1.
        kept = digits.substr(0, static_cast<std::size_t>(keep));
        bool up = digits[static_cast<std::size_t>(keep)] >= '5';
        if (up) {
            int i = static_cast<int>(kept.size()) - 1;
            while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') {
                kept[static_cast<std::size_t>(i)] = '0';
                --i;
            }
            if (i >= 0) {
                kept[static_cast<std::size_t>(i)]++;
            } else {
                // The kept digits were all 9, or there were none, so the carry needs a new leading
                // digit: 9.99 to one place goes from 99 to 100 and pointPos from 1 to 2, which
                // reads as 10.0.
                kept.insert(kept.begin(), '1');
                ++pointPos;
            }
        }
    } else {
        kept = digits;
        kept.append(static_cast<std::size_t>(keep) - digits.size(), '0');
    }
    // Now kept holds pointPos integer digits followed by `decimals` fraction digits,
    // with pointPos possibly <= 0 (leading fraction zeros implied).
    std::string all;
    // 0.05 to three places keeps 50 with pointPos at -1, so one zero in front makes the fraction
    // 050.
    if (pointPos < 0)
        all.assign(static_cast<std::size_t>(-pointPos), '0');
    all += kept;
    int intDigits = std::max(pointPos, 0);
    intPart = all.substr(0, static_cast<std::size_t>(intDigits));
    fracPart = all.substr(static_cast<std::size_t>(intDigits));
    fracPart.resize(static_cast<std::size_t>(decimals), '0');
    std::size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? std::string() : intPart.substr(nz);
}

struct DigitPattern {
    int minInt = 0; // '0's before the point
    bool point = false;
    int fixedFrac = 0;    // '0's after the point
    int optionalFrac = 0; // '#'s after them
};

// True only when the whole format is consumed and holds at least one 0 or #, so "#,##0", "0%" and
// a lone "." are refused. After the point the zeros must come before the # signs. On false, p may
// be partly filled and must not be used.
bool ParseDigitPattern(std::string_view f, DigitPattern& p) {
    std::size_t i = 0;
    bool any = false;
    while (i < f.size() && (f[i] == '0' || f[i] == '#')) {
        if (f[i] == '0')
            ++p.minInt;
        ++i;
        any = true;
    }
    if (i < f.size() && f[i] == '.') {
        p.point = true;
        ++i;
        while (i < f.size() && f[i] == '0') {
            ++p.fixedFrac;
            ++i;
            any = true;
        }
        while (i < f.size() && f[i] == '#') {
            ++p.optionalFrac;
            ++i;
            any = true;
        }
    }
    return any && i == f.size();
}

std::string FormatDigits(double value, const DigitPattern& p) {
    std::string intPart, frac;
    DecimalParts(value, p.fixedFrac + p.optionalFrac, intPart, frac);
    // The value is rounded to the longest fraction first, then loses trailing zeros down to the
    // fixed places: 2.5 under "0.0##" goes from 500 to 5.
    while (static_cast<int>(frac.size()) > p.fixedFrac && frac.back() == '0')
        frac.pop_back();
    if (static_cast<int>(intPart.size()) < p.minInt)
        intPart.insert(0, static_cast<std::size_t>(p.minInt) - intPart.size(), '0');
    // A value that rounds to zero loses its sign, so -0.001 under "0.00" shows 0.00.
    bool nonzero =
        intPart.find_first_not_of('0') != std::string::npos || frac.find_first_not_of('0') != std::string::npos;
    std::string out;
    if (value < 0 && nonzero)
        out.push_back('-');
    out += intPart;
    if (p.point)
        out += '.' + frac;
    return out;
}

// Only day, month and year letters between plain separators: a d or y inside quoted text, after a
// backslash or in a bracketed section (0.0" dB") belongs to a number format.
bool IsDateFormat(std::string_view f) {
    // A month alone does not make a date: "mmmm" returns false, and DisplayText then shows the
    // number as General.
    bool dayOrYear = false;
    for (char c : f) {
        // Setting bit 0x20 turns an ASCII capital into its small letter, so D, M and Y count as
        // well.
        const char l = static_cast<char>(c | 0x20);
        if (l == 'd' || l == 'y')
            dayOrYear = true;
        else if (l != 'm' && std::string_view(" /-.,").find(c) == std::string_view::npos)
            return false;
    }
    return dayOrYear;
}

std::string FormatDate(double serial, std::string_view f) {
    static constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                              "July",    "August",   "September", "October", "November", "December"};
    // Begins with Saturday because the index is the serial modulo 7: 40000 leaves 2, a Monday.
    static constexpr const char* kDays[] = {"Saturday",  "Sunday",   "Monday", "Tuesday",
                                            "Wednesday", "Thursday", "Friday"};
    int y = 0, m = 0, d = 0;
    if (!SerialToDate(serial, y, m, d))
        return "#";
    auto two = [](int v) {
        std::string s = std::to_string(v);
        return s.size() < 2 ? "0" + s : s;
    };
    std::string out;
    std::size_t i = 0;
    while (i < f.size()) {
        char l = static_cast<char>(f[i] | 0x20);
        // Repeated letters form one field whose length picks its form, while separators are copied
        // one by one: "dd/mmmm/yyyy" is read in runs of 2, 1, 4, 1 and 4.
        std::size_t run = 1;
        while (i + run < f.size() && static_cast<char>(f[i + run] | 0x20) == l && (l == 'd' || l == 'm' || l == 'y'))
            ++run;
        if (l == 'd') {
            if (run == 1)
                out += std::to_string(d);
            else if (run == 2)
                out += two(d);
            else {
                // Serial 1 (1900-01-01) was a Sunday in this count.
                std::string name = kDays[static_cast<long>(std::floor(serial)) % 7];
                out += run == 3 ? name.substr(0, 3) : name;
            }
        } else if (l == 'm') {
            if (run == 1)
                out += std::to_string(m);
            else if (run == 2)
                out += two(m);
            else if (run == 3)
                out += std::string(kMonths[m - 1]).substr(0, 3);
            else
                out += kMonths[m - 1];
        } else if (l == 'y') {
            out += run <= 2 ? two(y % 100) : std::to_string(y);
        } else if (f[i] == '\\' && i + 1 < f.size()) {
            out += f[i + 1];
            run = 2;
        } else if (f[i] != '"') {
            out += f[i];
        }
        i += run;
    }
    return out;
}

std::string Shortest(double v) {
    char buf[40];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

} // namespace

int BuiltinNumberFormatId(std::string_view f) {
    struct Entry {
        std::string_view text;
        int id;
    };
    static constexpr Entry kBuiltins[] = {{"General", 0}, {"0", 1},         {"0.00", 2},
                                          {"#,##0", 3},   {"#,##0.00", 4},  {"0%", 9},
                                          {"0.00%", 10},  {"0.00E+00", 11}, {"@", 49}};
    for (const auto& e : kBuiltins)
        if (e.text == f)
            return e.id;
    return -1;
}

std::string FormatGeneral(double v) {
    if (v == 0)
        return "0";
    double a = std::fabs(v);
    if (a < 1e11 && a >= 1e-5) {
        std::string s = Shortest(v);
        // The 11 characters include the sign and the point. A short result in exponent form is not
        // accepted either: 1e10 comes back as 1e+10 and is written out below as 10000000000.
        if (s.size() <= 11 && s.find('e') == std::string::npos)
            return s;
        int intDigits = a >= 1 ? static_cast<int>(std::floor(std::log10(a))) + 1 : 1;
        // What remains of 11 characters after the integer digits, the point and a minus sign: 1/3
        // gets 9 decimals and -1/3 gets 8. With none left, the pattern has no point.
        int decimals = 11 - intDigits - 1 - (v < 0 ? 1 : 0);
        DigitPattern p{1, decimals > 0, 0, std::max(decimals, 0)};
        std::string out = FormatDigits(v, p);
        // FormatDigits keeps the point even when the decimals all round to zero: 2.00000000001
        // arrives here as "2." and leaves as "2".
        if (!out.empty() && out.back() == '.')
            out.pop_back();
        return out;
    }
    // Scientific: mantissa with up to five decimals, two-digit exponent at least.
    int exponent = static_cast<int>(std::floor(std::log10(a)));
    double mantissa = a / std::pow(10.0, exponent);
    std::string intPart, frac;
    DecimalParts(mantissa, 5, intPart, frac);
    // Rounding can lift the mantissa to 10: 999999999999 has the mantissa 9.99999999999, which
    // rounds to 10.00000 and is written 1E+12.
    if (intPart == "10") {
        intPart = "1";
        ++exponent;
    }
    while (!frac.empty() && frac.back() == '0')
        frac.pop_back();
    std::string out = v < 0 ? "-" : "";
    out += intPart.empty() ? "0" : intPart;
    if (!frac.empty())
        out += "." + frac;
    out += exponent < 0 ? "E-" : "E+";
    std::string e = std::to_string(std::abs(exponent));
    if (e.size() < 2)
        e.insert(0, "0");
    return out + e;
}

std::string DisplayText(const CellValue& value, std::string_view format) {
    switch (value.type) {
    case CellType::Empty:
        return {};
    case CellType::Text:
        return value.text;
    case CellType::Boolean:
        return value.boolean ? "TRUE" : "FALSE";
    case CellType::Number:
        break;
    }
    DigitPattern p;
    // No format passes both tests, since a digit pattern needs a 0 or #, which IsDateFormat
    // refuses.
    if (ParseDigitPattern(format, p))
        return FormatDigits(value.number, p);
    if (IsDateFormat(format))
        return FormatDate(value.number, format);
    return FormatGeneral(value.number);
}

} // namespace vantrel::excel
