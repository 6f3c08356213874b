#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>

namespace vantrel::excel {

// Sheet geometry for the default font (Calibri 11: maximum digit width 7 px, 96 px per inch).
inline constexpr double kDefaultColumnWidth = 8.43; // characters; 64 px
inline constexpr double kDefaultRowHeight = 15;     // points; 20 px
inline constexpr double kPointsPerPixel = 0.75;
inline constexpr std::int64_t kEmuPerPoint = 12700;
inline constexpr std::int64_t kEmuPerPixel = 9525;
inline constexpr double kMaxColumnWidth = 255;

// A length in points as the drawing parts store it: whole EMU, rounded to the nearest.
inline std::int64_t PointsToEmu(double points) {
    return static_cast<std::int64_t>(std::llround(points * kEmuPerPoint));
}

// Pixels of a column w characters wide: trunc(w * 7 + 5) for w >= 1, trunc(w * 12 + 0.5)
// below 1 (a tiny tolerance keeps widths computed as (px - 5) / 7 on their pixel).
int ColumnPixels(double widthChars);
// Points of that column: pixels * 0.75.
inline double ColumnPoints(double widthChars) {
    return ColumnPixels(widthChars) * kPointsPerPixel;
}
// The width attribute the file stores for a column: trunc(px / 7 * 256) / 256.
double FileColumnWidth(double widthChars);
// The width in characters that gives exactly px pixels.
double CharsForPixels(int px);

// Width in pixels of text drawn in the default font (UTF-8), from a per-character table
// for code points 32..255; other characters count as a full-width character.
int TextPixels(std::string_view utf8);
// The padding that auto-fit adds to the widest text of a column.
inline constexpr int kAutoFitPaddingPixels = 7;

} // namespace vantrel::excel
