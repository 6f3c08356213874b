#pragma once

#include "excel/cells.h"

#include <string>
#include <string_view>

namespace vantrel::excel {

// The file's id of a number format the format has built in ("General" 0, "0" 1,
// "0.00" 2, "#,##0" 3, "#,##0.00" 4, "0%" 9, "0.00%" 10, "0.00E+00" 11, "@" 49),
// or -1 when the format needs a custom id (from 164).
int BuiltinNumberFormatId(std::string_view format);

// The text a cell shows for value under format, as the spreadsheet displays it:
// - "General": up to 11 characters, scientific beyond (1e11 and more, below 1e-5);
// - digit patterns of "0" and "#" with an optional "." ("0", "0.00", "0.###", "##", "##.#"):
//   '0' always shows a digit, '#' only a significant one, the "." is always shown
//   ("0.###" shows 3 as "3."), rounding half away from zero on 15 significant digits;
// - date patterns of d, dd, m, mm, mmm, mmmm, yy, yyyy and literal separators
//   ("dd/mmmm/yyyy" shows 40000 as "06/July/2009"); a serial outside the calendar shows "#".
// Other formats show as "General". Text shows as itself, booleans as TRUE and FALSE.
std::string DisplayText(const CellValue& value, std::string_view format);

// The number as "General" shows it.
std::string FormatGeneral(double value);

} // namespace vantrel::excel
