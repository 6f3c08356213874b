/*
 * Converts column widths between characters, whole pixels and the value stored in the file, and
 * measures text in the same pixels. Widths go through ColumnPixels first, so the file value
 * describes a column of whole pixels, and CharsForPixels inverts that step.
 */
#include "excel/geometry.h"

#include <cmath>

namespace vantrel::excel {

namespace {
constexpr unsigned char kCharPixels[224] = {
#include "excel/char_widths.inc"
};
// CJK and other characters outside the table: the em width of 11 pt at 96 dpi.
constexpr int kWidePixels = 15;
} // namespace

int ColumnPixels(double w) {
    if (w <= 0)
        return 0;
    if (w < 1)
        return static_cast<int>(std::trunc(w * 12 + 0.5 + 1e-9));
    return static_cast<int>(std::trunc(w * 7 + 5 + 1e-9));
}

double FileColumnWidth(double w) {
    // A width of 8.43 is 64 pixels, and 64 / 7 cut down to a 256th gives 9.140625.
    return std::trunc(ColumnPixels(w) / 7.0 * 256) / 256;
}

double CharsForPixels(int px) {
    if (px <= 0)
        return 0;
    // Both formulas of ColumnPixels give 12 pixels at a width of 1, so the inverse changes formula
    // at 12.
    if (px < 12)
        return px / 12.0;
    return (px - 5) / 7.0;
}

int TextPixels(std::string_view s) {
    int total = 0;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        unsigned cp = 0;
        std::size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 6 && i + 1 < s.size()) {
            cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
            len = 2;
        } else if ((c >> 4) == 14) {
            cp = 0x800; // beyond the table; exact value not needed
            len = 3;
        } else if ((c >> 3) == 30) {
            cp = 0x10000;
            len = 4;
        }
        // Control characters add no width, nor do stray continuation bytes, whose cp stays 0.
        if (cp >= 32 && cp < 256)
            total += kCharPixels[cp - 32];
        else if (cp >= 256)
            total += kWidePixels;
        i += len;
    }
    return total;
}

} // namespace vantrel::excel
