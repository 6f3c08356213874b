/*
 * Builds the XML for the shapes drawn on a chart as a string: an anchor per shape, with two corner
 * points from WriteMarkerPoint followed by the body from WriteShape.
 */
#include "excel/xlsx/user_shapes_part.h"

#include "excel/xlsx/namespaces.h"
#include "excel/xlsx/shape_xml.h"
#include "excel/xlsx/xml_writer.h"

#include <algorithm>

namespace vantrel::excel::xlsx {

namespace {

// Each coordinate is clamped on its own, so a shape reaching past the chart is cut at the edge,
// not moved: x = 1.2 is written as 1.
void WriteMarkerPoint(XmlWriter& w, std::string_view element, double x, double y) {
    w.Start(element);
    w.Start("cdr:x").Number(std::clamp(x, 0.0, 1.0));
    w.End("cdr:x");
    w.Start("cdr:y").Number(std::clamp(y, 0.0, 1.0));
    w.End("cdr:y");
    w.End(element);
}

} // namespace

std::string UserShapesPart(const Chart& chart) {
    std::string out;
    XmlWriter w(out);
    w.Declaration();
    w.Start("c:userShapes").Attr("xmlns:c", kNsChart).Attr("xmlns:a", kNsDrawing).Attr("xmlns:cdr", kNsChartDrawing);
    // A chart without a positive size would make the divisions below divide by zero.
    const double width = chart.Width() > 0 ? chart.Width() : 1;
    const double height = chart.Height() > 0 ? chart.Height() : 1;
    int id = 1;
    for (const auto& shape : chart.Shapes().All()) {
        w.Start("cdr:relSizeAnchor");
        WriteMarkerPoint(w, "cdr:from", shape->Left() / width, shape->Top() / height);
        WriteMarkerPoint(w, "cdr:to", (shape->Left() + shape->Width()) / width,
                         (shape->Top() + shape->Height()) / height);
        // The increment comes first, so the first shape gets 2.
        WriteShape(w, "cdr", *shape, ++id);
        w.End("cdr:relSizeAnchor");
    }
    w.End("c:userShapes");
    return out;
}

} // namespace vantrel::excel::xlsx
