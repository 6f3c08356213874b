#pragma once

#include "excel/xlsx/package_plan.h"
#include "excel/xlsx/xml_writer.h"

#include <string>

namespace vantrel::excel::xlsx {

// xl/styles.xml: custom number formats, the four Calibri 11 fonts (regular, bold, italic,
// bold italic), the two required fills, one border and the cell formats of the table.
std::string StylesPart(const StyleTable& styles);

// <xf numFmtId fontId .../> of cellXfs.
void WriteCellXf(XmlWriter& w, const StyleTable::Xf& xf);

} // namespace vantrel::excel::xlsx
