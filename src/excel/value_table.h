#pragma once

#include "excel/cells.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::excel {

// A block of values for one Range assignment, rows by columns, 0-based, all empty at first.
// Empty elements clear their cells; text elements go through the typed-text conversion when
// the block is assigned.
class ValueTable {
public:
    ValueTable(int rows, int columns);

    int Rows() const { return m_rows; }
    int Columns() const { return m_columns; }

    void SetNumber(int row, int column, double value) { At(row, column) = {CellType::Number, value, 0}; }
    void SetBoolean(int row, int column, bool value) { At(row, column) = {CellType::Boolean, value ? 1.0 : 0.0, 0}; }
    void SetText(int row, int column, std::string_view text);
    void SetEmpty(int row, int column) { At(row, column) = {}; }

    struct Element {
        CellType type = CellType::Empty;
        double number = 0;
        std::uint32_t text = 0; // index into the table's texts
    };
    const Element& Get(int row, int column) const { return m_elements[Index(row, column)]; }
    const std::string& TextOf(const Element& e) const { return m_texts[e.text]; }

private:
    // Checked here, where every element access passes: the common case stays inline and the
    // message is built out of line.
    std::size_t Index(int row, int column) const {
        if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
            OutsideTable(row, column);
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) + static_cast<std::size_t>(column);
    }
    [[noreturn]] void OutsideTable(int row, int column) const;
    Element& At(int row, int column) { return m_elements[Index(row, column)]; }
    int m_rows, m_columns;
    std::vector<Element> m_elements;
    std::vector<std::string> m_texts;
};

} // namespace vantrel::excel
