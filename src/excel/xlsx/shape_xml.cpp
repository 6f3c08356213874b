/*
 * Writes shapes as DrawingML, for worksheets and charts alike through the element prefix.
 * WriteShape drives the file-local writers in the order the schema requires: identity, then
 * geometry with fill and outline, then theme style, then text. Small mapping functions turn enum
 * values and colours into attribute values. Output goes straight to the XmlWriter, so each element
 * must be ended under the name it was started with, innermost first.
 */
#include "excel/xlsx/shape_xml.h"

#include "excel/geometry.h"

#include <cmath>
#include <string>

namespace vantrel::excel::xlsx {

std::string HexColour(Colour colour) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Red sits in the lowest byte, so the bytes come out reversed: 0x0080FF gives r 255, g 128, b
    // 0 and the text "FF8000". Bits above the lowest 24 are ignored.
    int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    std::string s;
    for (int v : {r, g, b}) {
        s += kHex[v >> 4];
        s += kHex[v & 15];
    }
    return s;
}

void WriteSolidFill(XmlWriter& w, Colour colour) {
    w.Start("a:solidFill");
    w.Val("a:srgbClr", HexColour(colour));
    w.End("a:solidFill");
}

void WriteLine(XmlWriter& w, Colour colour, std::int64_t widthEmu) {
    w.Start("a:ln");
    // A width of zero or less leaves the attribute out, and the reader's default width applies.
    if (widthEmu > 0)
        w.Attr("w", widthEmu);
    WriteSolidFill(w, colour);
    w.End("a:ln");
}

void WriteNoLine(XmlWriter& w) {
    w.Start("a:ln").Start("a:noFill").End("a:noFill");
    w.End("a:ln");
}

std::string_view PresetGeometry(AutoShapeType type) {
    switch (type) {
    case AutoShapeType::Rectangle:
        return "rect";
    case AutoShapeType::RoundedRectangle:
        return "roundRect";
    case AutoShapeType::Oval:
        return "ellipse";
    case AutoShapeType::Diamond:
        return "diamond";
    case AutoShapeType::IsoscelesTriangle:
        return "triangle";
    case AutoShapeType::Sun:
        return "sun";
    }
    // Reached by a value outside the enumerators, which is then drawn as a rectangle.
    return "rect";
}

namespace {

// Upward text is turned by 270 degrees and downward text by 90. The two horizontal kinds share
// "horz", so the far-east rotation is not kept.
std::string_view VerticalText(TextOrientation o) {
    switch (o) {
    case TextOrientation::Upward:
        return "vert270";
    case TextOrientation::Downward:
        return "vert";
    case TextOrientation::VerticalFarEast:
        return "eaVert";
    case TextOrientation::Vertical:
        return "wordArtVert";
    case TextOrientation::Horizontal:
    case TextOrientation::HorizontalRotatedFarEast:
        break;
    }
    return "horz";
}

// General has no counterpart in a paragraph and is written as left.
std::string_view Alignment(HorizontalAlignment a) {
    switch (a) {
    case HorizontalAlignment::Center:
        return "ctr";
    case HorizontalAlignment::Right:
        return "r";
    case HorizontalAlignment::Left:
    case HorizontalAlignment::General:
        break;
    }
    return "l";
}

std::string_view Anchor(VerticalAlignment a) {
    switch (a) {
    case VerticalAlignment::Center:
        return "ctr";
    case VerticalAlignment::Bottom:
        return "b";
    case VerticalAlignment::Top:
        break;
    }
    return "t";
}

void WriteShapeProperties(XmlWriter& w, std::string_view prefix, const Shape& s) {
    std::string spPr = std::string(prefix) + ":spPr";
    w.Start(spPr);
    w.Start("a:xfrm");
    w.Start("a:off").Attr("x", PointsToEmu(s.Left())).Attr("y", PointsToEmu(s.Top())).End("a:off");
    w.Start("a:ext").Attr("cx", PointsToEmu(s.Width())).Attr("cy", PointsToEmu(s.Height())).End("a:ext");
    w.End("a:xfrm");
    // Kinds other than auto shapes, such as text boxes, have no preset of their own and take a
    // plain rectangle.
    std::string_view geometry = s.Kind() == ShapeKind::AutoShape ? PresetGeometry(s.AutoShapeType()) : "rect";
    w.Start("a:prstGeom").Attr("prst", geometry).Start("a:avLst").End("a:avLst");
    w.End("a:prstGeom");
    const FillFormat& fill = s.Fill();
    if (fill.Visible()) {
        // Written out here rather than through WriteSolidFill because the alpha element has to
        // stand inside a:srgbClr.
        w.Start("a:solidFill").Start("a:srgbClr").Attr("val", HexColour(fill.ForeColor()));
        if (fill.Transparency() > 0) {
            // Alpha is opacity in thousandths of a percent: a transparency of 0.25 gives 75000. An
            // opaque fill leaves the element out.
            auto alpha = static_cast<std::int64_t>(std::llround((1 - fill.Transparency()) * 100000));
            w.Val("a:alpha", alpha);
        }
        w.End("a:srgbClr");
        w.End("a:solidFill");
    } else {
        w.Start("a:noFill").End("a:noFill");
    }
    const LineFormat& line = s.Line();
    if (line.Visible()) {
        // The weight is in points and the attribute in EMU, 12700 to the point, so 2 points become
        // 25400.
        WriteLine(w, line.ForeColor(), PointsToEmu(line.Weight()));
    } else {
        WriteNoLine(w);
    }
    w.End(spPr);
}

// The element name is a parameter because a run and the end of an empty paragraph carry the same
// properties. The size is in hundredths of a point: 10.5 becomes 1050.
void WriteRunProperties(XmlWriter& w, std::string_view element, const Shape& s) {
    w.Start(element).Attr("lang", "en-US").Attr("sz", static_cast<std::int64_t>(std::llround(s.Font().Size() * 100)));
    if (s.Font().Bold())
        w.Attr("b", "1");
    w.End(element);
}

void WriteTextBody(XmlWriter& w, std::string_view prefix, const Shape& s) {
    std::string body = std::string(prefix) + ":txBody";
    w.Start(body);
    w.Start("a:bodyPr").Attr("vertOverflow", "clip").Attr("wrap", "square").Attr("lIns", 0).Attr("tIns", 0);
    w.Attr("rIns", 0).Attr("bIns", 0).Attr("anchor", Anchor(s.VerticalAlignment()));
    // Horizontal is the default of the attribute, so it is left out.
    if (s.Orientation() != TextOrientation::Horizontal)
        w.Attr("vert", VerticalText(s.Orientation()));
    w.End("a:bodyPr");
    w.Start("a:lstStyle").End("a:lstStyle");
    std::string_view text = s.Text();
    std::size_t start = 0;
    // Writes one paragraph per line: "a\r\n\nb" gives "a", an empty one and "b". Empty text still
    // passes through once, which supplies the one paragraph a text body must have, and a trailing
    // line break adds an empty paragraph.
    for (;;) {
        std::size_t nl = text.find('\n', start);
        std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        w.Start("a:p");
        w.Start("a:pPr").Attr("algn", Alignment(s.HorizontalAlignment())).End("a:pPr");
        if (!line.empty()) {
            w.Start("a:r");
            WriteRunProperties(w, "a:rPr", s);
            w.Leaf("a:t", line);
            w.End("a:r");
        } else {
            // Without a run, the font size would be lost and the blank line could get another
            // height than its neighbours.
            WriteRunProperties(w, "a:endParaRPr", s);
        }
        w.End("a:p");
        if (nl == std::string_view::npos)
            break;
        start = nl + 1;
    }
    w.End(body);
}

// The theme references a shape added to a sheet gets: no theme line, fill or effect (the shape
// properties say what is drawn) and the theme's minor font in its first text colour, so that text
// naming no typeface is set in the same face as the cells.
void WriteShapeStyle(XmlWriter& w, std::string_view prefix) {
    const std::string style = std::string(prefix) + ":style";
    w.Start(style);
    // The schema fixes the order of the references: line, fill, effect, then font.
    for (const char* reference : {"a:lnRef", "a:fillRef", "a:effectRef"}) {
        w.Start(reference).Attr("idx", 0);
        w.Start("a:scrgbClr").Attr("r", 0).Attr("g", 0).Attr("b", 0).End("a:scrgbClr");
        w.End(reference);
    }
    w.Start("a:fontRef").Attr("idx", "minor");
    w.Val("a:schemeClr", "tx1");
    w.End("a:fontRef");
    w.End(style);
}

} // namespace

// The caller chooses the id, which must be unique within one drawing.
void WriteShape(XmlWriter& w, std::string_view prefix, const Shape& s, int id) {
    std::string p(prefix);
    w.Start(p + ":sp").Attr("macro", "").Attr("textlink", "");
    w.Start(p + ":nvSpPr");
    w.Start(p + ":cNvPr").Attr("id", id).Attr("name", s.Name()).End(p + ":cNvPr");
    w.Start(p + ":cNvSpPr");
    if (s.Kind() != ShapeKind::AutoShape)
        w.Attr("txBox", "1");
    w.End(p + ":cNvSpPr");
    w.End(p + ":nvSpPr");
    WriteShapeProperties(w, prefix, s);
    WriteShapeStyle(w, prefix);
    // An auto shape without text has no text body; the other kinds get one even when empty.
    if (s.Kind() != ShapeKind::AutoShape || !s.Text().empty())
        WriteTextBody(w, prefix, s);
    w.End(p + ":sp");
}

} // namespace vantrel::excel::xlsx
