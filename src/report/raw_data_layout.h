#pragma once

#include "common/errors.h"

#include <cstdint>
#include <limits>
#include <string>

// Where everything stands on the result sheets. Every stage that needs a cell address asks here,
// so that the blocks, the series, the chart placement and the markers agree by construction.
namespace vantrel::layout {

// The configuration table of screen s starts at row 17s + 9 of "Report" and "Raw Data"; on
// "Report" the screen's chart and marker list stand beside it, and its marker list on "Markers
// Details" keeps the same 17 rows per screen.
inline constexpr std::int32_t kRowsPerScreen = 17;
inline constexpr std::int32_t kFirstScreenRow = 9;
// The marker lists: on "Report" from column J at the configuration table's row, on "Markers
// Details" from column A at row 17s + 3.
inline constexpr std::int32_t kReportMarkerListColumn = 10; // J
inline constexpr std::int32_t kMarkersDetailsFirstScreenRow = 3;

// "Raw Data" from column E holds one value block per screen, of P + 6 rows for P points per
// trace, from row (P + 6)s + 9: the "Screen" line (X block only), an empty row, the headers, then
// one row per point. Columns, left to right:
//   E, F   the X block: point number, X value in display units;
//   G      the point's position on a logarithmic axis drawn linear (no header);
//   H      a narrow separator;
//   4t + 9 onwards, four per trace t: level in display units, level as read, an unused column
//          and a narrow separator.
inline constexpr int kPointNumberColumn = 5; // E
inline constexpr int kXValueColumn = 6;      // F
inline constexpr int kLogPositionColumn = 7; // G
inline constexpr int kXSeparatorColumn = 8;  // H
inline constexpr int kFirstTraceColumn = 9;  // I
inline constexpr int kColumnsPerTrace = 4;
inline constexpr int kBlockHeaderRows = 3; // the "Screen" line, the empty row, the headers

// Rows and columns of the layout are 16-bit; a position outside it is an error, not a wrap.
inline std::int16_t Int16(std::int64_t position) {
    if (position < std::numeric_limits<std::int16_t>::min() || position > std::numeric_limits<std::int16_t>::max())
        throw NumberOutOfRange("the sheet position " + std::to_string(position) + " is outside 16 bits");
    return static_cast<std::int16_t>(position);
}

// The first row of screen s's configuration table.
inline std::int16_t ConfigurationRow(std::int32_t s) {
    return Int16(kRowsPerScreen * static_cast<std::int64_t>(s) + kFirstScreenRow);
}

// The top row of screen s's value block (its "Screen" line).
inline std::int16_t BlockTopRow(std::int32_t s, std::int32_t pointsPerTrace) {
    return Int16((static_cast<std::int64_t>(pointsPerTrace) + 6) * s + 9);
}
// The row of screen s's first point.
inline std::int16_t FirstPointRow(std::int32_t s, std::int32_t pointsPerTrace) {
    return Int16(BlockTopRow(s, pointsPerTrace) + kBlockHeaderRows);
}
// The last row of the series ranges: one past the last point, as the charts have always been
// given it (the cell below the block is empty, so no series gains a point).
inline std::int16_t SeriesLastRow(std::int32_t s, std::int32_t pointsPerTrace) {
    return Int16(static_cast<std::int64_t>(FirstPointRow(s, pointsPerTrace)) + pointsPerTrace);
}

// The first column of trace t's four.
inline std::int16_t TraceColumn(std::int32_t t) {
    return Int16(kColumnsPerTrace * static_cast<std::int64_t>(t) + kFirstTraceColumn);
}

} // namespace vantrel::layout
