#pragma once

#include "excel/application.h"

namespace vantrel::excel::testing {

// A report-shaped workbook that uses every feature of the engine: three worksheets with
// column formats and widths, typed texts (numbers, dates, Japanese text, a formula-like
// title, control characters), number formats, bold and italic cells, value blocks, two
// XY charts with several series, axis scales (linear and logarithmic, crossings, tick
// marks and labels, a deleted axis), gridlines, plot-area colour, point markers with
// labels, worksheet text boxes, page setups (landscape fitted to a page wide with a break, a
// zoom), and a chart sheet holding a copy with chart shapes.
Workbook& BuildFeatureBook(Application& app);

// Three screens on "Raw Data", each with blocksPerScreen two-column blocks of 1001 numbers
// (the X block first), and three charts of five 1001-point series on "Report". Six blocks
// per screen (an X block and five traces, 36,036 numbers) is the largest report; ten give
// 30 blocks (60,060 numbers).
Workbook& BuildLargeBook(Application& app, int blocksPerScreen = 10);

} // namespace vantrel::excel::testing
