#pragma once

#include "excel/cells.h"

#include <string_view>

namespace vantrel::excel {

// What a text becomes when it is typed into a cell:
// - "" gives Empty (the cell's value is cleared, its format kept);
// - a number (blanks around it allowed; optional sign, digits with at most one ".", an
//   optional exponent E/e with optional sign and digits; at least one digit before the
//   exponent) gives Number; a number too large for a double stays Text;
// - a date year-month-day or year/month/day (year 1900 to 9999, month 1 to 12, a day that
//   exists in that month, 29 February 1900 included as the spreadsheet counts it) gives a
//   Number holding the date serial; isDate tells this case apart;
// - everything else stays Text unchanged: TRUE and FALSE in any letter case (a title that reads
//   as a truth value is still the title), and text that starts with "=", "+" or "@".
struct TypedValue {
    CellValue value;
    bool isDate = false;
};
TypedValue ConvertTypedText(std::string_view text);

// Whether a and b are the same text when ASCII letters are compared without regard to case,
// as sheet names and the "General" format are.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// The serial of a date in the 1900 date system: 1 for 1900-01-01, 60 for the fictitious
// 1900-02-29, 61 for 1900-03-01. Returns false for dates outside 1900-01-01 to 9999-12-31
// or that do not exist.
bool DateSerial(int year, int month, int day, double& serial);

// The calendar date of a serial (its whole part); false below 0 or past 9999-12-31.
// Serial 0 gives 1900-01-00 as the spreadsheet shows it.
bool SerialToDate(double serial, int& year, int& month, int& day);

} // namespace vantrel::excel
