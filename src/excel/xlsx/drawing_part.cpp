/*
 * Builds the drawing parts that place charts and shapes on sheets. For a worksheet, each object's
 * frame is converted from points to EMU, and AnchorAt turns its two corners into cells with
 * offsets. A chart sheet has no cells and gets one absolute anchor. Charts are linked by
 * relationship id, whereas shapes are written in place.
 */
#include "excel/xlsx/drawing_part.h"

#include "excel/geometry.h"
#include "excel/xlsx/namespaces.h"
#include "excel/xlsx/shape_xml.h"

namespace vantrel::excel::xlsx {

namespace {

// The frame holds only a relationship id, which has to resolve to the chart part in the drawing's
// rels. Its own offset and extent stay zero because the surrounding anchor gives position and
// size.
void WriteGraphicFrame(XmlWriter& w, int id, const std::string& name, int relId) {
    w.Start("xdr:graphicFrame").Attr("macro", "");
    w.Start("xdr:nvGraphicFramePr");
    w.Start("xdr:cNvPr").Attr("id", id).Attr("name", name).End("xdr:cNvPr");
    w.Start("xdr:cNvGraphicFramePr").Start("a:graphicFrameLocks").Attr("noGrp", "1").End("a:graphicFrameLocks");
    w.End("xdr:cNvGraphicFramePr");
    w.End("xdr:nvGraphicFramePr");
    w.Start("xdr:xfrm");
    w.Start("a:off").Attr("x", 0).Attr("y", 0).End("a:off");
    w.Start("a:ext").Attr("cx", 0).Attr("cy", 0).End("a:ext");
    w.End("xdr:xfrm");
    w.Start("a:graphic").Start("a:graphicData").Attr("uri", kNsChart);
    w.Start("c:chart").Attr("xmlns:c", kNsChart).Attr("r:id", "rId" + std::to_string(relId)).End("c:chart");
    w.End("a:graphicData");
    w.End("a:graphic");
    w.End("xdr:graphicFrame");
}

void StartDrawing(XmlWriter& w) {
    w.Declaration();
    w.Start("xdr:wsDr").Attr("xmlns:xdr", kNsSheetDrawing).Attr("xmlns:a", kNsDrawing).Attr("xmlns:r", kNsRel);
}

} // namespace

// Steps through columns, then rows, until the one containing the point is found. With columns
// 609600 EMU wide, x = 1000000 gives column 1 and offset 390400. A point exactly on a boundary
// belongs to the next cell. Negative positions are moved to 0.
CellAnchor AnchorAt(const Worksheet& sheet, std::int64_t x, std::int64_t y) {
    CellAnchor a;
    if (x < 0)
        x = 0;
    if (y < 0)
        y = 0;
    std::int64_t left = 0;
    for (;;) {
        std::int64_t width = static_cast<std::int64_t>(ColumnPixels(sheet.ColumnWidthOf(a.column))) * kEmuPerPixel;
        // The walk ends at the last column whatever is left, so the index stays valid and the
        // remainder goes into the offset.
        if (left + width > x || a.column >= kMaxColumns - 1)
            break;
        left += width;
        ++a.column;
    }
    a.columnOffset = x - left;
    std::int64_t top = 0;
    for (;;) {
        std::int64_t height = PointsToEmu(sheet.RowHeightOf(a.row));
        if (top + height > y || a.row >= kMaxRows - 1)
            break;
        top += height;
        ++a.row;
    }
    a.rowOffset = y - top;
    return a;
}

void WriteAnchorCell(XmlWriter& w, std::string_view element, const CellAnchor& a) {
    w.Start(element);
    w.Start("xdr:col").Integer(a.column);
    w.End("xdr:col");
    w.Start("xdr:colOff").Integer(a.columnOffset);
    w.End("xdr:colOff");
    w.Start("xdr:row").Integer(a.row);
    w.End("xdr:row");
    w.Start("xdr:rowOff").Integer(a.rowOffset);
    w.End("xdr:rowOff");
    w.End(element);
}

std::string WorksheetDrawingPart(const Worksheet& sheet) {
    std::string out;
    XmlWriter w(out);
    StartDrawing(w);
    // Incremented before use, so the objects start at 2, and shared by charts and shapes to keep
    // ids unique within the drawing.
    int id = 1;
    auto startAnchor = [&](const Frame& frame) {
        const std::int64_t x = PointsToEmu(frame.Left()), y = PointsToEmu(frame.Top());
        // Two cells with no editAs: the object moves and sizes with the cells under it, as an
        // embedded chart or a text box added to a sheet does.
        w.Start("xdr:twoCellAnchor");
        WriteAnchorCell(w, "xdr:from", AnchorAt(sheet, x, y));
        // The far corner is located from its absolute position, so columns and rows of differing
        // sizes in between are accounted for.
        WriteAnchorCell(w, "xdr:to", AnchorAt(sheet, x + PointsToEmu(frame.Width()), y + PointsToEmu(frame.Height())));
    };
    auto endAnchor = [&] {
        w.Start("xdr:clientData").End("xdr:clientData");
        w.End("xdr:twoCellAnchor");
    };
    // Charts take rId1, rId2 and so on in collection order; the drawing's rels must list them in
    // that order. Shapes use no relationship number here.
    int relId = 0;
    for (const auto& object : sheet.AllChartObjects()) {
        startAnchor(*object);
        WriteGraphicFrame(w, ++id, object->Name(), ++relId);
        endAnchor();
    }
    for (const auto& shape : sheet.Shapes().All()) {
        startAnchor(*shape);
        WriteShape(w, "xdr", *shape, ++id);
        endAnchor();
    }
    w.End("xdr:wsDr");
    return out;
}

std::string ChartSheetDrawingPart() {
    std::string out;
    XmlWriter w(out);
    StartDrawing(w);
    w.Start("xdr:absoluteAnchor");
    w.Start("xdr:pos").Attr("x", 0).Attr("y", 0).End("xdr:pos");
    w.Start("xdr:ext")
        .Attr("cx", PointsToEmu(ChartSheet::kWidthPoints))
        .Attr("cy", PointsToEmu(ChartSheet::kHeightPoints));
    w.End("xdr:ext");
    // The lone chart takes object id 2, as the first object of a worksheet drawing does, and
    // relationship rId1.
    WriteGraphicFrame(w, 2, "Chart 1", 1);
    w.Start("xdr:clientData").End("xdr:clientData");
    w.End("xdr:absoluteAnchor");
    w.End("xdr:wsDr");
    return out;
}

} // namespace vantrel::excel::xlsx
