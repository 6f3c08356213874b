/*
 * Turns text typed into a cell into an empty, number, date or text value, and converts dates to
 * and from serials of the 1900 date system. ConvertTypedText tries the number grammar first, then
 * the date grammar, and falls back to the text as given. Dates go through a day count from
 * 1970-01-01, so both directions share the same epoch arithmetic and treat the days up to 29
 * February 1900 apart. The functions keep no state and report failure by returning false.
 */
#include "excel/typed_text.h"

#include "common/checked.h"

#include <charconv>
#include <cmath>
#include <string>

namespace vantrel::excel {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Checks the whole grammar by hand, then lets from_chars compute the value; out is written only on
// success. "5." and ".5" pass, "." and "1e" do not.
bool ParseNumber(std::string_view t, double& out) {
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        ++i;
    }
    std::size_t start = i;
    std::size_t digits = 0;
    while (i < t.size() && IsDigit(t[i])) {
        ++i;
        ++digits;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && IsDigit(t[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        std::size_t expDigits = 0;
        while (i < t.size() && IsDigit(t[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    if (i != t.size())
        return false;
    // from_chars rejects a leading "+" and handles the rest of the grammar checked above.
    std::string_view body = t.substr(start);
    double value = 0;
    auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    // 1e999 comes back as out of range here, so it is refused and the caller keeps the text.
    if (ec != std::errc() || ptr != body.data() + body.size() || !std::isfinite(value))
        return false;
    out = negative ? -value : value;
    return true;
}

// Reads at most maxDigits digits from i and leaves i behind them. A further digit makes it fail:
// "20245" with a limit of 4 stops before the "5" and returns false.
bool ParseInt(std::string_view t, std::size_t& i, std::size_t maxDigits, int& out) {
    std::size_t start = i;
    out = 0;
    while (i < t.size() && IsDigit(t[i]) && i - start < maxDigits) {
        out = out * 10 + (t[i] - '0');
        ++i;
    }
    return i > start && (i >= t.size() || !IsDigit(t[i]));
}

bool ParseDate(std::string_view t, double& serial) {
    std::size_t i = 0;
    int year = 0, month = 0, day = 0;
    if (!ParseInt(t, i, 4, year) || i != 4 || i >= t.size())
        return false;
    char sep = t[i];
    if (sep != '-' && sep != '/')
        return false;
    ++i;
    // The second separator must repeat the first, so "2024-1/5" is no date.
    if (!ParseInt(t, i, 2, month) || i >= t.size() || t[i] != sep)
        return false;
    ++i;
    if (!ParseInt(t, i, 2, day) || i != t.size())
        return false;
    return DateSerial(year, month, day, serial);
}

char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
long DaysFromCivil(int y, int m, int d) {
    // January and February count as the last two months of the year before, which puts the leap
    // day at the end of the year; 1970-01-01 then gives 719468 - 719468 = 0.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(long z, int& y, int& m, int& d) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

} // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    return true;
}

bool DateSerial(int year, int month, int day, double& serial) {
    if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int last = kDays[month - 1] + (month == 2 && IsLeap(year) ? 1 : 0);
    // The 1900 system counts a 29 February 1900, so serials from 1 March 1900 on are one
    // higher than the day count from 31 December 1899.
    if (year == 1900 && month == 2)
        last = 29;
    if (day > last)
        return false;
    // 31 January is 31, 1 February 32 and 29 February 60; the day count below would be one too
    // high here.
    if (year == 1900 && (month < 3)) {
        serial = static_cast<double>((month == 1 ? 0 : 31) + day);
        return true;
    }
    // From 1 March 1900 on the epoch is 30 December 1899, which gives 61 for that day.
    serial = static_cast<double>(DaysFromCivil(year, month, day) - DaysFromCivil(1899, 12, 30));
    return true;
}

bool SerialToDate(double serial, int& year, int& month, int& day) {
    // Written with a negation so that NaN fails too.
    if (!(serial >= 0) || serial >= 2958466)
        return false;
    long whole = static_cast<long>(std::floor(serial));
    if (whole < 60) {
        year = 1900;
        month = whole <= 31 ? 1 : 2;
        day = static_cast<int>(whole <= 31 ? whole : whole - 31);
        return true;
    }
    if (whole == 60) {
        year = 1900, month = 2, day = 29;
        return true;
    }
    CivilFromDays(whole + DaysFromCivil(1899, 12, 30), year, month, day);
    return true;
}

TypedValue ConvertTypedText(std::string_view text) {
    if (text.empty())
        return {};
    // Blanks are dropped for parsing only; text that is neither number nor date is returned with
    // them.
    std::string_view t = Trim(text, " \t");
    double number = 0;
    if (ParseNumber(t, number))
        return {CellValue::Number(number), false};
    if (ParseDate(t, number))
        return {CellValue::Number(number), true};
    return {CellValue::Text(std::string(text)), false};
}

} // namespace vantrel::excel
