/*
 * Stores a block of typed elements row by row, with texts in a separate list that elements refer
 * to by index.
 */
#include "excel/value_table.h"

#include "excel/error.h"

namespace vantrel::excel {

ValueTable::ValueTable(int rows, int columns) : m_rows(rows), m_columns(columns) {
    // Tested before the casts, which would turn a negative size into a huge one.
    if (rows < 0 || columns < 0)
        throw ExcelError("a value table cannot have a negative size");
    m_elements.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
}

void ValueTable::OutsideTable(int row, int column) const {
    throw ExcelError("value table element (" + std::to_string(row) + ", " + std::to_string(column) +
                     ") is outside its " + std::to_string(m_rows) + " x " + std::to_string(m_columns) + " size");
}

void ValueTable::SetText(int row, int column, std::string_view text) {
    Element& e = At(row, column);
    // Appending keeps the indices of earlier texts valid.
    m_texts.emplace_back(text);
    e = {CellType::Text, 0, static_cast<std::uint32_t>(m_texts.size() - 1)};
}

} // namespace vantrel::excel
