/*
 * Turns a workbook into the parts of an xlsx package, either collected in a vector or deflated
 * into a sink. WriteParts plans the part numbers, then writes the worksheets, which fill the style
 * table, the shared strings and the number texts, and after them the parts that read these:
 * charts, styles and strings. That order must hold, since the tables are complete only after the
 * last worksheet. BuildParts and WritePackage run the same sequence and differ in the consumer
 * they pass, so both yield the same parts.
 */
#include "excel/xlsx/package.h"

#include "excel/xlsx/chart_part.h"
#include "excel/xlsx/chartsheet_part.h"
#include "excel/xlsx/content_types_part.h"
#include "excel/xlsx/doc_props_part.h"
#include "excel/xlsx/drawing_part.h"
#include "excel/xlsx/package_plan.h"
#include "excel/xlsx/relationships_part.h"
#include "excel/xlsx/shared_strings_part.h"
#include "excel/xlsx/styles_part.h"
#include "excel/xlsx/theme_part.h"
#include "excel/xlsx/user_shapes_part.h"
#include "excel/xlsx/workbook_part.h"
#include "excel/xlsx/worksheet_part.h"
#include "excel/xlsx/zip_writer.h"

#include <map>

namespace vantrel::excel::xlsx {

namespace {

std::string Num(int n) {
    return std::to_string(n);
}

bool HasTextCells(const PackagePlan& plan) {
    for (const SheetPlan& sp : plan.sheets) {
        // Skipped before the cast below, which is valid for worksheets only.
        if (sp.isChartSheet)
            continue;
        for (const CellRow& row : static_cast<const Worksheet&>(*sp.sheet).Store().Rows())
            for (const Cell& cell : row.cells)
                if (cell.type == CellType::Text)
                    return true;
    }
    return false;
}

} // namespace

void WriteParts(const Workbook& workbook, const PartConsumer& consume) {
    // The plan points into the workbook's sheets and charts, so the workbook must outlive it and
    // stay unchanged until the last part is written.
    PackagePlan plan = MakePlan(workbook);
    StyleTable styles(workbook.Formats());
    SharedStringTable strings(workbook.Strings());
    // The shared strings are those of the text cells, and the content types, which come first,
    // name their part.
    const bool hasStrings = HasTextCells(plan);
    consume("[Content_Types].xml", ContentTypesPart(plan, hasStrings));

    // The sheet parts stay until the charts are written: the chart caches copy their number
    // texts. Every other part goes as soon as it is written.
    std::map<std::uint32_t, std::string> sheetXml;
    // Keyed by worksheet id. A std::map keeps its elements in place when others are inserted, so
    // the pointers and references taken in the loop stay valid.
    std::map<std::uint32_t, FormattedNumbers> numbers;
    std::vector<Relationship> workbookRels;
    // Relationships are added in tab order before those of the theme, styles and strings, so the
    // tab at index 2 has rId3 in the workbook. An entry pushed ahead of this loop would shift
    // these ids.
    for (std::size_t i = 0; i < plan.sheets.size(); ++i) {
        const SheetPlan& sp = plan.sheets[i];
        const bool selected = static_cast<int>(i) == plan.activeTab;
        if (sp.isChartSheet) {
            consume("xl/chartsheets/sheet" + Num(sp.number) + ".xml", ChartSheetPart(selected));
            // The target is relative to xl/, the folder of workbook.xml, while the part name given
            // to consume starts at the package root.
            workbookRels.push_back({OfficeRelType("chartsheet"), "chartsheets/sheet" + Num(sp.number) + ".xml"});
            consume("xl/chartsheets/_rels/sheet" + Num(sp.number) + ".xml.rels",
                    RelationshipsPart({{OfficeRelType("drawing"), "../drawings/drawing" + Num(sp.drawing) + ".xml"}}));
            continue;
        }
        const auto& ws = static_cast<const Worksheet&>(*sp.sheet);
        WorksheetContext ctx{styles, strings, selected, sp.drawing != 0, &numbers[ws.Id()]};
        std::string& xml = sheetXml[ws.Id()];
        WorksheetPart(ws, ctx, xml);
        consume("xl/worksheets/sheet" + Num(sp.number) + ".xml", xml);
        workbookRels.push_back({OfficeRelType("worksheet"), "worksheets/sheet" + Num(sp.number) + ".xml"});
        // A worksheet with neither charts nor shapes has drawing 0 and gets no .rels part.
        if (sp.drawing)
            consume("xl/worksheets/_rels/sheet" + Num(sp.number) + ".xml.rels",
                    RelationshipsPart({{OfficeRelType("drawing"), "../drawings/drawing" + Num(sp.drawing) + ".xml"}}));
    }
    for (const SheetPlan& sp : plan.sheets) {
        if (!sp.drawing)
            continue;
        // Filled in the order of sp.charts, so that chart i of the drawing is rId i, as the
        // drawing part expects.
        std::vector<Relationship> drawingRels;
        for (const ChartPlan& cp : sp.charts)
            drawingRels.push_back({OfficeRelType("chart"), "../charts/chart" + Num(cp.number) + ".xml"});
        consume("xl/drawings/drawing" + Num(sp.drawing) + ".xml",
                sp.isChartSheet ? ChartSheetDrawingPart()
                                : WorksheetDrawingPart(static_cast<const Worksheet&>(*sp.sheet)));
        // A drawing that holds shapes alone refers to no other part, so it has no .rels part.
        if (!drawingRels.empty())
            consume("xl/drawings/_rels/drawing" + Num(sp.drawing) + ".xml.rels", RelationshipsPart(drawingRels));
    }
    // Runs after the sheet loop because a chart may plot a worksheet that stands in a later tab;
    // by now the number texts of every worksheet are there.
    for (const SheetPlan& sp : plan.sheets)
        for (const ChartPlan& cp : sp.charts) {
            ChartContext ctx{workbook,
                             [&numbers](std::uint32_t id) -> const FormattedNumbers* {
                                 // Uses find rather than operator[], so that an id without a
                                 // worksheet gives null and adds no empty entry.
                                 auto it = numbers.find(id);
                                 return it == numbers.end() ? nullptr : &it->second;
                             },
                             cp.userShapesDrawing != 0};
            consume("xl/charts/chart" + Num(cp.number) + ".xml", ChartPart(*cp.chart, ctx));
            // The shapes drawn on a chart lie in a drawing of their own, which is the chart's
            // single relationship and so rId1.
            if (cp.userShapesDrawing) {
                consume("xl/charts/_rels/chart" + Num(cp.number) + ".xml.rels",
                        RelationshipsPart({{OfficeRelType("chartUserShapes"),
                                            "../drawings/drawing" + Num(cp.userShapesDrawing) + ".xml"}}));
                consume("xl/drawings/drawing" + Num(cp.userShapesDrawing) + ".xml", UserShapesPart(*cp.chart));
            }
        }
    numbers.clear();
    sheetXml.clear();

    consume("xl/theme/theme1.xml", ThemePart());
    workbookRels.push_back({OfficeRelType("theme"), "theme/theme1.xml"});
    consume("xl/styles.xml", StylesPart(styles));
    workbookRels.push_back({OfficeRelType("styles"), "styles.xml"});
    // Must use the flag computed at the start: the content types part, already handed out, names
    // the shared strings exactly when it is true.
    if (hasStrings) {
        consume("xl/sharedStrings.xml", SharedStringsPart(strings));
        workbookRels.push_back({OfficeRelType("sharedStrings"), "sharedStrings.xml"});
    }
    consume("xl/workbook.xml", WorkbookPart(plan));
    // Comes after the last push to workbookRels; an entry added later would be missing from the
    // package.
    consume("xl/_rels/workbook.xml.rels", RelationshipsPart(workbookRels));
    consume("docProps/core.xml", CorePropertiesPart());
    consume("docProps/app.xml", AppPropertiesPart());
    // Targets here start from the package root. The core properties type belongs to the package
    // namespace and not to the office one, so OfficeRelType cannot build it.
    consume("_rels/.rels", RelationshipsPart({{OfficeRelType("officeDocument"), "xl/workbook.xml"},
                                              {"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
                                               "core-properties",
                                               "docProps/core.xml"},
                                              {OfficeRelType("extended-properties"), "docProps/app.xml"}}));
}

std::vector<PackagePart> BuildParts(const Workbook& workbook) {
    std::vector<PackagePart> parts;
    WriteParts(workbook, [&parts](std::string_view name, std::string_view content) {
        // Copies both views, as they are valid during the call only.
        parts.push_back({std::string(name), std::string(content)});
    });
    return parts;
}

void WriteZip(const std::vector<PackagePart>& parts, int level, ByteSink& sink) {
    ZipWriter zip(sink, level);
    for (const PackagePart& part : parts)
        zip.Add(part.name, part.content);
    // Closes the archive, so it must follow the last Add. An exception thrown earlier skips it and
    // leaves the sink with an incomplete archive.
    zip.Finish();
}

void WritePackage(const Workbook& workbook, ByteSink& sink) {
    ZipWriter zip(sink, workbook.CompressionLevel());
    WriteParts(workbook, [&zip](std::string_view name, std::string_view content) { zip.Add(name, content); });
    zip.Finish();
}

} // namespace vantrel::excel::xlsx
