/*
 * Builds the content type list that tells a reader of the package how to interpret each part. It
 * walks the PackagePlan for sheets, drawings and charts, and adds the fixed parts around them. The
 * names are composed here from the plan's numbers, so they must match the paths under which the
 * parts are stored.
 */
#include "excel/xlsx/content_types_part.h"

#include "excel/xlsx/namespaces.h"
#include "excel/xlsx/xml_writer.h"

namespace vantrel::excel::xlsx {

namespace {

constexpr std::string_view kOfficeDoc = "application/vnd.openxmlformats-officedocument.";

void Default(XmlWriter& w, std::string_view extension, std::string_view type) {
    w.Start("Default").Attr("Extension", extension).Attr("ContentType", type).End("Default");
}

// Part names are absolute, with a leading slash. The suffix completes the common prefix:
// "theme+xml" becomes application/vnd.openxmlformats-officedocument.theme+xml.
void Override(XmlWriter& w, const std::string& part, std::string_view typeSuffix) {
    w.Start("Override").Attr("PartName", part).Attr("ContentType", std::string(kOfficeDoc) + std::string(typeSuffix));
    w.End("Override");
}

} // namespace

std::string ContentTypesPart(const PackagePlan& plan, bool hasSharedStrings) {
    std::string out;
    XmlWriter w(out);
    w.Declaration();
    w.Start("Types").Attr("xmlns", kNsContentTypes);
    Default(w, "rels", "application/vnd.openxmlformats-package.relationships+xml");
    Default(w, "xml", "application/xml");
    Override(w, "/xl/workbook.xml", "spreadsheetml.sheet.main+xml");
    for (const auto& sp : plan.sheets) {
        if (sp.isChartSheet)
            Override(w, "/xl/chartsheets/sheet" + std::to_string(sp.number) + ".xml", "spreadsheetml.chartsheet+xml");
        else
            Override(w, "/xl/worksheets/sheet" + std::to_string(sp.number) + ".xml", "spreadsheetml.worksheet+xml");
    }
    // A drawing number of zero means that the sheet has no drawing.
    for (const auto& sp : plan.sheets)
        if (sp.drawing)
            Override(w, "/xl/drawings/drawing" + std::to_string(sp.drawing) + ".xml", "drawing+xml");
    // User shapes live in the same folder and under the same name pattern as sheet drawings, so
    // the plan must not give one number to both. Their content type is what tells them apart.
    for (const auto& sp : plan.sheets)
        for (const auto& cp : sp.charts) {
            Override(w, "/xl/charts/chart" + std::to_string(cp.number) + ".xml", "drawingml.chart+xml");
            if (cp.userShapesDrawing)
                Override(w, "/xl/drawings/drawing" + std::to_string(cp.userShapesDrawing) + ".xml",
                         "drawingml.chartshapes+xml");
        }
    Override(w, "/xl/theme/theme1.xml", "theme+xml");
    Override(w, "/xl/styles.xml", "spreadsheetml.styles+xml");
    if (hasSharedStrings)
        Override(w, "/xl/sharedStrings.xml", "spreadsheetml.sharedStrings+xml");
    // Core properties belong to the package format, not to the office document types, so the
    // prefix added by Override does not fit and the type is spelled out.
    w.Start("Override")
        .Attr("PartName", "/docProps/core.xml")
        .Attr("ContentType", "application/vnd.openxmlformats-package.core-properties+xml")
        .End("Override");
    Override(w, "/docProps/app.xml", "extended-properties+xml");
    w.End("Types");
    return out;
}

} // namespace vantrel::excel::xlsx
