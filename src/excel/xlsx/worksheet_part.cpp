/*
 * Turns one sheet into worksheet XML and notes where the text of each number landed, so that it
 * can be reused. WorksheetPart prepares the output string and the offset tables, then calls one
 * writer per section; their order is the order of elements in the part. WriteSheetData appends
 * rows and cells straight to the string behind the XmlWriter, resolving style and shared string
 * indexes through the tables in the context as it goes.
 */
#include "excel/xlsx/worksheet_part.h"

#include "excel/geometry.h"
#include "excel/workbook.h"
#include "excel/xlsx/namespaces.h"

#include <algorithm>

namespace vantrel::excel::xlsx {

void AppendCellReference(std::string& out, int row0, int column0) {
    AppendColumnLetters(out, column0);
    AppendInteger(out, row0 + 1);
}

// m_rowBase[i] is the number of cells in the rows before row i, so a cell's flat index is that
// base plus its index in the row. Rows of 3 and 2 cells give bases 0 and 3 and a total of 5.
// Lengths start at 0, which makes Text return an empty view for a cell that Record is not called
// for. Only the address of xml is kept, so the string has to outlive the use of Text.
void FormattedNumbers::Reset(const std::string& xml, const CellStore& store) {
    m_xml = &xml;
    m_rowBase.clear();
    std::uint32_t total = 0;
    for (const auto& row : store.Rows()) {
        m_rowBase.push_back(total);
        total += static_cast<std::uint32_t>(row.cells.size());
    }
    m_offset.assign(total, 0);
    m_length.assign(total, 0);
}

// flat must be below the cell total counted by the last Reset. Eight bits are enough for the
// length, since AppendNumber composes its text in buffers of 32 characters.
void FormattedNumbers::Record(std::size_t flat, std::size_t offset, std::size_t length) {
    m_offset[flat] = static_cast<std::uint32_t>(offset);
    m_length[flat] = static_cast<std::uint8_t>(length);
}

namespace {

// Writes the bounding range of the stored cells. It relies on rows being sorted and on cells being
// sorted by column within a row, because it looks just at the first and last of each; a stored row
// must hold at least one cell. Cells B2 and D5 give "B2:D5", a lone B2 gives "B2", and an empty
// sheet gives "A1".
void WriteDimension(XmlWriter& w, const CellStore& store) {
    std::string ref;
    const auto& rows = store.Rows();
    if (rows.empty()) {
        ref = "A1";
    } else {
        int minCol = kMaxColumns, maxCol = 0;
        for (const auto& r : rows) {
            minCol = std::min<int>(minCol, r.cells.front().column);
            maxCol = std::max<int>(maxCol, r.cells.back().column);
        }
        AppendCellReference(ref, rows.front().row, minCol);
        if (rows.front().row != rows.back().row || minCol != maxCol) {
            ref.push_back(':');
            AppendCellReference(ref, rows.back().row, maxCol);
        }
    }
    w.Start("dimension").Attr("ref", ref).End("dimension");
}

// A sheet fitted to pages says so before anything else; the page counts follow in pageSetup.
void WriteSheetProperties(XmlWriter& w, const PageSetup& setup) {
    if (!setup.FitsToPages())
        return;
    w.Start("sheetPr").Start("pageSetUpPr").Attr("fitToPage", "1").End("pageSetUpPr");
    w.End("sheetPr");
}

// A zoom percentage and page counts exclude each other: scale is written just for a sheet that is
// not fitted to pages, and 100 is left out as the default.
void WritePageSetup(XmlWriter& w, const PageSetup& setup) {
    w.Start("pageSetup");
    if (!setup.FitsToPages() && setup.Zoom() != 100)
        w.Attr("scale", setup.Zoom());
    // The counts are read only with fitToPage; 1 is the default of both, 0 means automatic.
    if (setup.FitsToPages() && setup.FitToPagesWide() != 1)
        w.Attr("fitToWidth", setup.FitToPagesWide());
    if (setup.FitsToPages() && setup.FitToPagesTall() != 1)
        w.Attr("fitToHeight", setup.FitToPagesTall());
    w.Attr("orientation", setup.Orientation() == PageOrientation::Landscape ? "landscape" : "portrait");
    w.End("pageSetup");
}

// Each break is stored under the last row above it, across every column.
void WriteRowBreaks(XmlWriter& w, const HPageBreaks& breaks) {
    if (breaks.Count() == 0)
        return;
    // Both counts are equal because each break below is marked as manual.
    w.Start("rowBreaks").Attr("count", breaks.Count()).Attr("manualBreakCount", breaks.Count());
    // A break at row 11 is written with id 10; max is the 0-based index of the last column.
    for (const std::int32_t row : breaks.Rows())
        w.Start("brk").Attr("id", row - 1).Attr("max", kMaxColumns - 1).Attr("man", "1").End("brk");
    w.End("rowBreaks");
}

// The view id 0 refers to the single workbookView that WorkbookPart writes.
void WriteSheetViews(XmlWriter& w, bool selected) {
    w.Start("sheetViews").Start("sheetView");
    if (selected)
        w.Attr("tabSelected", "1");
    w.Attr("workbookViewId", 0).End("sheetView");
    w.End("sheetViews");
}

// Walks the store's rows and the sheet's row heights side by side, with h as the position in the
// heights. Both lists must be in ascending row order, since h moves forward only.
void WriteSheetData(XmlWriter& w, const Worksheet& sheet, WorksheetContext& ctx) {
    const CellStore& store = sheet.Store();
    std::string& out = w.Out();
    w.Start("sheetData");
    // Column formats of every used column, looked up by index while cells are written.
    int maxColumn = 0;
    for (const auto& r : store.Rows())
        maxColumn = std::max<int>(maxColumn, r.cells.back().column);
    // Sized by the last used column, so a cell's column is a valid index. Columns without an entry
    // keep format 0; formats further right are skipped here because no cell needs them.
    std::vector<std::uint16_t> columnFormat(static_cast<std::size_t>(maxColumn) + 1, 0);
    for (const ColumnInfo& c : sheet.ColumnInfos())
        if (c.index <= maxColumn)
            columnFormat[static_cast<std::size_t>(c.index)] = c.format;
    // A cell reference is its column's letters and its row's number: both are written once
    // and copied into every reference.
    std::vector<std::string> columnLetters(static_cast<std::size_t>(maxColumn) + 1);
    for (const auto& r : store.Rows())
        for (const Cell& cell : r.cells)
            if (columnLetters[cell.column].empty())
                AppendColumnLetters(columnLetters[cell.column], cell.column);
    std::string rowNumber;

    const auto& heights = sheet.RowHeights();
    std::size_t h = 0;
    // Numbers the cells in the order FormattedNumbers::Reset counted them, so it has to advance
    // for every cell, not just for numbers.
    std::size_t flat = 0;
    // Leaves the row tag open: the caller ends it with ">" when cells follow or "/>" when the row
    // has a height alone. customHeight marks the height as set explicitly rather than fitted to
    // the content.
    auto writeRowStart = [&](int row0, const double* height) {
        out += "<row r=\"";
        AppendInteger(out, row0 + 1);
        out += '"';
        if (height) {
            out += " ht=\"";
            AppendNumber(out, *height);
            out += "\" customHeight=\"1\"";
        }
    };
    for (const auto& row : store.Rows()) {
        while (h < heights.size() && heights[h].first < row.row) {
            writeRowStart(heights[h].first, &heights[h].second);
            out += "/>";
            ++h;
        }
        const double* height = nullptr;
        // The increment consumes this height, so it is not written again for a later row.
        if (h < heights.size() && heights[h].first == row.row)
            height = &heights[h++].second;
        w.Raw(""); // closes <sheetData> when it is still open
        writeRowStart(row.row, height);
        out += '>';
        rowNumber.clear();
        AppendInteger(rowNumber, row.row + 1);
        for (const Cell& cell : row.cells) {
            // Combines the column's format with the cell's own into one style index; index 0 is
            // the default and is omitted below.
            std::uint32_t xf = ctx.styles.XfFor(columnFormat[cell.column], cell.format);
            out += "<c r=\"";
            out += columnLetters[cell.column];
            out += rowNumber;
            out += '"';
            if (xf != 0) {
                out += " s=\"";
                AppendInteger(out, xf);
                out += '"';
            }
            switch (cell.type) {
            case CellType::Empty:
                out += "/>";
                break;
            case CellType::Number: {
                out += "><v>";
                // Taken after "<v>", so the recorded range covers the digits alone. An offset
                // stays valid when the string reallocates, which a pointer would not.
                std::size_t at = out.size();
                AppendNumber(out, cell.number);
                if (ctx.numbers)
                    ctx.numbers->Record(flat, at, out.size() - at);
                out += "</v></c>";
                break;
            }
            case CellType::Text:
                out += " t=\"s\"><v>";
                // The cell holds an index into the shared strings, not the text itself.
                AppendInteger(out, ctx.strings.IndexOf(cell.text));
                out += "</v></c>";
                break;
            case CellType::Boolean:
                out += cell.boolean ? " t=\"b\"><v>1</v></c>" : " t=\"b\"><v>0</v></c>";
                break;
            }
            ++flat;
        }
        out += "</row>";
    }
    // Heights below the last stored row, or all of them when the store is empty. In that case
    // <sheetData> is still open here, and Raw closes its tag.
    for (; h < heights.size(); ++h) {
        w.Raw("");
        writeRowStart(heights[h].first, &heights[h].second);
        out += "/>";
    }
    w.End("sheetData");
}

} // namespace

void WriteCols(XmlWriter& w, const Worksheet& sheet, StyleTable& styles) {
    const auto& columns = sheet.ColumnInfos();
    // A negative width means that none was set. Checking first avoids an empty <cols>, which the
    // schema does not allow.
    bool any =
        std::any_of(columns.begin(), columns.end(), [](const ColumnInfo& c) { return c.width >= 0 || c.format; });
    if (!any)
        return;
    w.Start("cols");
    for (const ColumnInfo& c : columns) {
        if (c.width < 0 && c.format == 0)
            continue;
        // A column with just a format still gets a width, the default one, but no customWidth.
        double width = c.width >= 0 ? c.width : kDefaultColumnWidth;
        w.Start("col").Attr("min", c.index + 1).Attr("max", c.index + 1).Attr("width", FileColumnWidth(width));
        if (c.format) {
            // Cell format 0 yields the style of the column alone.
            std::uint32_t xf = styles.XfFor(c.format, 0);
            if (xf)
                w.Attr("style", static_cast<std::int64_t>(xf));
        }
        if (c.width >= 0)
            w.Attr("customWidth", "1");
        w.End("col");
    }
    w.End("cols");
}

void WorksheetPart(const Worksheet& sheet, WorksheetContext& ctx, std::string& out) {
    out.clear();
    // About 40 bytes per cell is typical; reserving avoids regrowing a large sheet.
    std::size_t cells = 0;
    for (const auto& r : sheet.Store().Rows())
        cells += r.cells.size();
    // For 1000 cells this reserves 41024 bytes; the fixed 1024 is for the markup around the cells.
    out.reserve(1024 + cells * 40);
    // Has to run before WriteSheetData, because Record writes by index into the tables sized here.
    if (ctx.numbers)
        ctx.numbers->Reset(out, sheet.Store());
    XmlWriter w(out);
    w.Declaration();
    w.Start("worksheet").Attr("xmlns", kNsMain).Attr("xmlns:r", kNsRel);
    WriteSheetProperties(w, sheet.PageSetup());
    WriteDimension(w, sheet.Store());
    WriteSheetViews(w, ctx.tabSelected);
    w.Start("sheetFormatPr").Attr("defaultRowHeight", kDefaultRowHeight).End("sheetFormatPr");
    WriteCols(w, sheet, ctx.styles);
    WriteSheetData(w, sheet, ctx);
    // Margins are in inches and the same for every sheet.
    w.Start("pageMargins").Attr("left", 0.7).Attr("right", 0.7).Attr("top", 0.75).Attr("bottom", 0.75);
    w.Attr("header", 0.3).Attr("footer", 0.3).End("pageMargins");
    WritePageSetup(w, sheet.PageSetup());
    WriteRowBreaks(w, sheet.HPageBreaks());
    if (ctx.hasDrawing)
        w.Start("drawing").Attr("r:id", "rId1").End("drawing");
    w.End("worksheet");
}

} // namespace vantrel::excel::xlsx
