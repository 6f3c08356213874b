/*
 * Writes the stylesheet, whose sections refer to each other by position: a cell's style index
 * picks an xf, which names its font, fill and border by index and its number format by id.
 * StylesPart emits the sections in the order the schema fixes, and each stated count must match
 * the elements that follow. It reads the style table as it stands, so the worksheets must be
 * written first.
 */
#include "excel/xlsx/styles_part.h"

#include "excel/xlsx/namespaces.h"

namespace vantrel::excel::xlsx {

namespace {

void WriteNumFmts(XmlWriter& w, const StyleTable& styles) {
    // Built-in formats need no declaration, so without custom ones the section is left out.
    if (styles.CustomFormats().empty())
        return;
    w.Start("numFmts").Attr("count", static_cast<int>(styles.CustomFormats().size()));
    for (const auto& [id, code] : styles.CustomFormats())
        w.Start("numFmt").Attr("numFmtId", id).Attr("formatCode", code).End("numFmt");
    w.End("numFmts");
}

void WriteFont(XmlWriter& w, bool bold, bool italic) {
    w.Start("font");
    if (bold)
        w.Start("b").End("b");
    if (italic)
        w.Start("i").End("i");
    w.ValNumber("sz", 11);
    // The text colour and the face are the theme's (dark 1, the minor font), as in a new workbook;
    // the name stays for readers that do not look at the theme.
    w.Start("color").Attr("theme", 1).End("color");
    w.Val("name", "Calibri");
    w.Val("family", 2);
    w.Val("scheme", "minor");
    w.End("font");
}

// The order is the meaning of fontId: bold counts 1 and italic 2, so bold italic is font 3.
// StyleTable::XfFor relies on it.
void WriteFonts(XmlWriter& w) {
    w.Start("fonts").Attr("count", 4);
    WriteFont(w, false, false);
    WriteFont(w, true, false);
    WriteFont(w, false, true);
    WriteFont(w, true, true);
    w.End("fonts");
}

// Excel reserves the first two fills for none and gray125; the cell formats here use fill 0.
void WriteFills(XmlWriter& w) {
    w.Start("fills").Attr("count", 2);
    w.Start("fill").Start("patternFill").Attr("patternType", "none").End("patternFill");
    w.End("fill");
    w.Start("fill").Start("patternFill").Attr("patternType", "gray125").End("patternFill");
    w.End("fill");
    w.End("fills");
}

void WriteBorders(XmlWriter& w) {
    w.Start("borders").Attr("count", 1);
    w.Start("border");
    for (const char* side : {"left", "right", "top", "bottom", "diagonal"})
        w.Start(side).End(side);
    w.End("border");
    w.End("borders");
}

} // namespace

// The apply flags are set for values other than the default: numFmtId 164 with fontId 0 gets
// applyNumberFormat alone.
void WriteCellXf(XmlWriter& w, const StyleTable::Xf& xf) {
    w.Start("xf").Attr("numFmtId", xf.numFmtId).Attr("fontId", xf.fontId).Attr("fillId", 0).Attr("borderId", 0);
    w.Attr("xfId", 0);
    if (xf.numFmtId != 0)
        w.Attr("applyNumberFormat", "1");
    if (xf.fontId != 0)
        w.Attr("applyFont", "1");
    w.End("xf");
}

std::string StylesPart(const StyleTable& styles) {
    std::string out;
    XmlWriter w(out);
    w.Declaration();
    w.Start("styleSheet").Attr("xmlns", kNsMain);
    WriteNumFmts(w, styles);
    WriteFonts(w);
    WriteFills(w);
    WriteBorders(w);
    // The base record that xfId 0 means, both in the cell formats and in the Normal style below.
    w.Start("cellStyleXfs").Attr("count", 1);
    w.Start("xf").Attr("numFmtId", 0).Attr("fontId", 0).Attr("fillId", 0).Attr("borderId", 0).End("xf");
    w.End("cellStyleXfs");
    w.Start("cellXfs").Attr("count", static_cast<int>(styles.Xfs().size()));
    for (const auto& xf : styles.Xfs())
        WriteCellXf(w, xf);
    w.End("cellXfs");
    w.Start("cellStyles").Attr("count", 1);
    w.Start("cellStyle").Attr("name", "Normal").Attr("xfId", 0).Attr("builtinId", 0).End("cellStyle");
    w.End("cellStyles");
    w.Start("dxfs").Attr("count", 0).End("dxfs");
    w.Start("tableStyles").Attr("count", 0).Attr("defaultTableStyle", "TableStyleMedium9");
    w.Attr("defaultPivotStyle", "PivotStyleLight16").End("tableStyles");
    w.End("styleSheet");
    return out;
}

} // namespace vantrel::excel::xlsx
