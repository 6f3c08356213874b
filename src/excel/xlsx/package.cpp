#include "excel/xlsx/package.h"

#include "excel/error.h"
#include "excel/xlsx/chart_part.h"
#include "excel/xlsx/chartsheet_part.h"
#include "excel/xlsx/content_types_part.h"
#include "excel/xlsx/doc_props_part.h"
#include "excel/xlsx/drawing_part.h"
#include "excel/xlsx/package_plan.h"
#include "excel/xlsx/relationships_part.h"
#include "excel/xlsx/shared_strings_part.h"
#include "excel/xlsx/styles_part.h"
#include "excel/xlsx/user_shapes_part.h"
#include "excel/xlsx/workbook_part.h"
#include "excel/xlsx/worksheet_part.h"

#include <zip.h>

#include <deque>
#include <map>
#include <memory>

namespace vantrel::excel::xlsx {

namespace {

std::string Num(int n) {
    return std::to_string(n);
}

} // namespace

std::vector<PackagePart> BuildParts(const Workbook& workbook) {
    PackagePlan plan = MakePlan(workbook);
    StyleTable styles(workbook.Formats());
    SharedStringTable strings(workbook.Strings());
    // Parts stay in place while later parts read from them (chart caches copy the number
    // texts of the sheet parts), hence a deque.
    std::deque<PackagePart> parts;
    std::map<std::uint32_t, std::unique_ptr<FormattedNumbers>> numbers;

    std::vector<Relationship> workbookRels;
    for (std::size_t i = 0; i < plan.sheets.size(); ++i) {
        const SheetPlan& sp = plan.sheets[i];
        const bool selected = static_cast<int>(i) == plan.activeTab;
        if (sp.isChartSheet) {
            std::string name = "xl/chartsheets/sheet" + Num(sp.number) + ".xml";
            parts.push_back({name, ChartSheetPart(selected)});
            workbookRels.push_back({OfficeRelType("chartsheet"), "chartsheets/sheet" + Num(sp.number) + ".xml"});
            parts.push_back(
                {"xl/chartsheets/_rels/sheet" + Num(sp.number) + ".xml.rels",
                 RelationshipsPart({{OfficeRelType("drawing"), "../drawings/drawing" + Num(sp.drawing) + ".xml"}})});
            continue;
        }
        const auto& ws = static_cast<const Worksheet&>(*sp.sheet);
        auto& fn = numbers[ws.Id()];
        fn = std::make_unique<FormattedNumbers>();
        WorksheetContext ctx{styles, strings, selected, sp.drawing != 0, fn.get()};
        parts.push_back({"xl/worksheets/sheet" + Num(sp.number) + ".xml", {}});
        WorksheetPart(ws, ctx, parts.back().content);
        workbookRels.push_back({OfficeRelType("worksheet"), "worksheets/sheet" + Num(sp.number) + ".xml"});
        if (sp.drawing)
            parts.push_back(
                {"xl/worksheets/_rels/sheet" + Num(sp.number) + ".xml.rels",
                 RelationshipsPart({{OfficeRelType("drawing"), "../drawings/drawing" + Num(sp.drawing) + ".xml"}})});
    }
    for (const SheetPlan& sp : plan.sheets) {
        if (!sp.drawing)
            continue;
        std::vector<Relationship> drawingRels;
        for (const ChartPlan& cp : sp.charts)
            drawingRels.push_back({OfficeRelType("chart"), "../charts/chart" + Num(cp.number) + ".xml"});
        std::string drawing =
            sp.isChartSheet ? ChartSheetDrawingPart() : WorksheetDrawingPart(static_cast<const Worksheet&>(*sp.sheet));
        parts.push_back({"xl/drawings/drawing" + Num(sp.drawing) + ".xml", std::move(drawing)});
        if (!drawingRels.empty())
            parts.push_back(
                {"xl/drawings/_rels/drawing" + Num(sp.drawing) + ".xml.rels", RelationshipsPart(drawingRels)});
    }
    for (const SheetPlan& sp : plan.sheets)
        for (const ChartPlan& cp : sp.charts) {
            ChartContext ctx{workbook,
                             [&numbers](std::uint32_t id) -> const FormattedNumbers* {
                                 auto it = numbers.find(id);
                                 return it == numbers.end() ? nullptr : it->second.get();
                             },
                             cp.userShapesDrawing != 0};
            parts.push_back({"xl/charts/chart" + Num(cp.number) + ".xml", ChartPart(*cp.chart, ctx)});
            if (cp.userShapesDrawing) {
                parts.push_back({"xl/charts/_rels/chart" + Num(cp.number) + ".xml.rels",
                                 RelationshipsPart({{OfficeRelType("chartUserShapes"),
                                                     "../drawings/drawing" + Num(cp.userShapesDrawing) + ".xml"}})});
                parts.push_back(
                    {"xl/drawings/drawing" + Num(cp.userShapesDrawing) + ".xml", UserShapesPart(*cp.chart)});
            }
        }

    const bool hasStrings = !strings.Order().empty();
    parts.push_back({"xl/styles.xml", StylesPart(styles)});
    workbookRels.push_back({OfficeRelType("styles"), "styles.xml"});
    if (hasStrings) {
        parts.push_back({"xl/sharedStrings.xml", SharedStringsPart(strings)});
        workbookRels.push_back({OfficeRelType("sharedStrings"), "sharedStrings.xml"});
    }
    parts.push_back({"xl/workbook.xml", WorkbookPart(plan)});
    parts.push_back({"xl/_rels/workbook.xml.rels", RelationshipsPart(workbookRels)});
    parts.push_back({"docProps/core.xml", CorePropertiesPart()});
    parts.push_back({"docProps/app.xml", AppPropertiesPart()});
    parts.push_back(
        {"_rels/.rels", RelationshipsPart({{OfficeRelType("officeDocument"), "xl/workbook.xml"},
                                           {"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
                                            "core-properties",
                                            "docProps/core.xml"},
                                           {OfficeRelType("extended-properties"), "docProps/app.xml"}})});
    parts.push_front({"[Content_Types].xml", ContentTypesPart(plan, hasStrings)});
    return {std::make_move_iterator(parts.begin()), std::make_move_iterator(parts.end())};
}

namespace {

struct ZipError {
    zip_error_t error;
    ZipError() { zip_error_init(&error); }
    ~ZipError() { zip_error_fini(&error); }
};

[[noreturn]] void Fail(const std::string& what, zip_error_t* error) {
    throw ExcelError("cannot build the package: " + what +
                     (error ? std::string(": ") + zip_error_strerror(error) : ""));
}

} // namespace

void WriteZip(const std::vector<PackagePart>& parts, int level, ByteSink& sink) {
    ZipError err;
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &err.error);
    if (!buffer)
        Fail("no archive buffer", &err.error);
    std::unique_ptr<zip_source_t, decltype(&zip_source_free)> bufferOwner(buffer, zip_source_free);
    zip_source_keep(buffer); // the archive releases its reference on close; the bytes stay ours
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &err.error);
    if (!archive) {
        zip_source_free(buffer);
        Fail("no archive", &err.error);
    }
    auto discard = [&](const std::string& what) {
        std::string message = zip_strerror(archive);
        zip_discard(archive);
        throw ExcelError("cannot build the package: " + what + ": " + message);
    };
    for (const auto& part : parts) {
        zip_source_t* source = zip_source_buffer(archive, part.content.data(), part.content.size(), 0);
        if (!source)
            discard(part.name);
        zip_int64_t index = zip_file_add(archive, part.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            discard(part.name);
        }
        auto i = static_cast<zip_uint64_t>(index);
        // 1980-01-01 00:00 as a DOS date and time: no clock and no time zone in the bytes.
        if (zip_set_file_compression(archive, i, ZIP_CM_DEFLATE, static_cast<zip_uint32_t>(level)) < 0 ||
            zip_file_set_dostime(archive, i, 0, (1 << 5) | 1, 0) < 0)
            discard(part.name);
    }
    if (zip_close(archive) < 0)
        discard("closing the archive");
    if (zip_source_open(buffer) < 0)
        Fail("reading the archive", zip_source_error(buffer));
    std::vector<char> chunk(1 << 16);
    for (;;) {
        zip_int64_t n = zip_source_read(buffer, chunk.data(), chunk.size());
        if (n < 0) {
            zip_source_close(buffer);
            Fail("reading the archive", zip_source_error(buffer));
        }
        if (n == 0)
            break;
        try {
            sink.Write(chunk.data(), static_cast<std::size_t>(n));
        } catch (...) {
            zip_source_close(buffer);
            throw;
        }
    }
    zip_source_close(buffer);
}

void WritePackage(const Workbook& workbook, ByteSink& sink) {
    WriteZip(BuildParts(workbook), workbook.CompressionLevel(), sink);
}

} // namespace vantrel::excel::xlsx
