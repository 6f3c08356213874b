#pragma once

#include "excel/sheet.h"
#include "excel/xlsx/xml_writer.h"

#include <cstdint>
#include <string>

namespace vantrel::excel::xlsx {

// A cell corner plus an offset in EMU: where a point of the sheet lies in its grid.
struct CellAnchor {
    int column = 0; // 0-based
    std::int64_t columnOffset = 0;
    int row = 0;
    std::int64_t rowOffset = 0;
};

// The cell and offset that hold the point (x, y), given in EMU from the sheet's corner,
// from the sheet's column widths and row heights.
CellAnchor AnchorAt(const Worksheet& sheet, std::int64_t x, std::int64_t y);

// <xdr:from>/<xdr:to> content.
void WriteAnchorCell(XmlWriter& w, std::string_view element, const CellAnchor& anchor);

// xl/drawings/drawingN.xml of a worksheet: its chart objects (chart i is relationship rIdi)
// then its shapes, each in a two-cell anchor (moving and sizing with the cells) computed from the
// geometry.
std::string WorksheetDrawingPart(const Worksheet& sheet);

// xl/drawings/drawingN.xml of a chart sheet: the chart (rId1) in an absolute anchor at 0, 0.
std::string ChartSheetDrawingPart();

} // namespace vantrel::excel::xlsx
