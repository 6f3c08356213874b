#pragma once

#include "excel/sheet.h"
#include "excel/xlsx/package_plan.h"
#include "excel/xlsx/xml_writer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::excel::xlsx {

// Where the text of each number cell sits in a written sheet part, so that chart caches
// copy it instead of formatting the same double again. Cells are named by their place in the
// store: the index of their row in Rows() and their index within that row's cells.
class FormattedNumbers {
public:
    void Reset(const std::string& xml, const CellStore& store);
    void Record(std::size_t flatIndex, std::size_t offset, std::size_t length);
    // The written text of that number cell; empty when the cell holds no number or was not
    // written.
    std::string_view Text(std::size_t rowIndex, std::size_t cellIndex) const {
        if (!m_xml || rowIndex >= m_rowBase.size())
            return {};
        const std::size_t flat = m_rowBase[rowIndex] + cellIndex;
        if (flat >= m_length.size())
            return {};
        return std::string_view(*m_xml).substr(m_offset[flat], m_length[flat]);
    }

private:
    const std::string* m_xml = nullptr;
    std::vector<std::uint32_t> m_rowBase;
    std::vector<std::uint32_t> m_offset;
    std::vector<std::uint8_t> m_length;
};

struct WorksheetContext {
    StyleTable& styles;
    SharedStringTable& strings;
    bool tabSelected = false;
    bool hasDrawing = false; // relationship rId1 of the sheet's rels
    FormattedNumbers* numbers = nullptr;
};

// xl/worksheets/sheetN.xml in schema order: dimension, sheetViews, sheetFormatPr, cols,
// sheetData, pageMargins, drawing.
// Writes into out, which must stay in place while context.numbers is used.
void WorksheetPart(const Worksheet& sheet, WorksheetContext& context, std::string& out);

// <cols>: one <col> per column with a width or a format; nothing when there is none.
void WriteCols(XmlWriter& w, const Worksheet& sheet, StyleTable& styles);
// The reference of a cell, 0-based: (0, 0) -> "A1".
void AppendCellReference(std::string& out, int row0, int column0);

} // namespace vantrel::excel::xlsx
