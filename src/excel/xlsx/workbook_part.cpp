#include "excel/xlsx/workbook_part.h"

#include "excel/xlsx/namespaces.h"
#include "excel/xlsx/xml_writer.h"

namespace vantrel::excel::xlsx {

std::string WorkbookPart(const PackagePlan& plan) {
    std::string out;
    XmlWriter w(out);
    w.Declaration();
    w.Start("workbook").Attr("xmlns", kNsMain).Attr("xmlns:r", kNsRel);
    w.Start("workbookPr").End("workbookPr");
    w.Start("bookViews");
    w.Start("workbookView")
        .Attr("xWindow", 240)
        .Attr("yWindow", 15)
        .Attr("windowWidth", 16095)
        .Attr("windowHeight", 9660);
    if (plan.activeTab > 0)
        w.Attr("activeTab", plan.activeTab);
    w.End("workbookView");
    w.End("bookViews");
    w.Start("sheets");
    int index = 0;
    for (const auto& sp : plan.sheets) {
        ++index;
        w.Start("sheet")
            .Attr("name", sp.sheet->Name())
            .Attr("sheetId", index)
            .Attr("r:id", "rId" + std::to_string(index));
        w.End("sheet");
    }
    w.End("sheets");
    // No recalculation on load: the workbook holds no formulas, and a recalculated workbook
    // counts as changed, so closing a report that was only read would ask to save it.
    w.Start("calcPr").Attr("calcId", 124519).End("calcPr");
    w.End("workbook");
    return out;
}

} // namespace vantrel::excel::xlsx
