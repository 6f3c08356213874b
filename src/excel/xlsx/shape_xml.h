#pragma once

#include "excel/shapes.h"
#include "excel/xlsx/xml_writer.h"

#include <cstdint>
#include <string_view>

namespace vantrel::excel::xlsx {

// "RRGGBB" of a colour held as red + 256 green + 65536 blue.
std::string HexColour(Colour colour);

// <a:solidFill><a:srgbClr val="RRGGBB"/></a:solidFill>
void WriteSolidFill(XmlWriter& w, Colour colour);
// <a:ln w="EMU"><a:solidFill>...</a:solidFill></a:ln>; widthEmu 0 leaves w out.
void WriteLine(XmlWriter& w, Colour colour, std::int64_t widthEmu);
// <a:ln><a:noFill/></a:ln>: no outline drawn.
void WriteNoLine(XmlWriter& w);

// A shape's <P:sp> element (P is "xdr" on worksheets, "cdr" on charts) with drawing id `id`;
// its transform is the shape's position and size in EMU, and its style takes the theme's minor
// font for its text.
void WriteShape(XmlWriter& w, std::string_view prefix, const Shape& shape, int id);

// Preset geometry name of an auto shape type.
std::string_view PresetGeometry(AutoShapeType type);

} // namespace vantrel::excel::xlsx
