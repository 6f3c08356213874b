#include "excel/xlsx/chartsheet_part.h"

#include "excel/xlsx/namespaces.h"
#include "excel/xlsx/xml_writer.h"

namespace vantrel::excel::xlsx {

std::string ChartSheetPart(bool tabSelected) {
    std::string out;
    XmlWriter w(out);
    w.Declaration();
    w.Start("chartsheet").Attr("xmlns", kNsMain).Attr("xmlns:r", kNsRel);
    w.Start("sheetPr").End("sheetPr");
    w.Start("sheetViews").Start("sheetView");
    if (tabSelected)
        w.Attr("tabSelected", "1");
    w.Attr("zoomToFit", "1").Attr("workbookViewId", 0).End("sheetView");
    w.End("sheetViews");
    w.Start("pageMargins").Attr("left", 0.7).Attr("right", 0.7).Attr("top", 0.75).Attr("bottom", 0.75);
    w.Attr("header", 0.3).Attr("footer", 0.3).End("pageMargins");
    // The chart area of a chart sheet is wider than tall, so the sheet prints on its side.
    w.Start("pageSetup").Attr("orientation", "landscape").End("pageSetup");
    w.Start("drawing").Attr("r:id", "rId1").End("drawing");
    w.End("chartsheet");
    return out;
}

} // namespace vantrel::excel::xlsx
