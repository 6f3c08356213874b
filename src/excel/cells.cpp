/*
 * Keeps a sheet's cells in sorted vectors and shares formats, number-format texts and strings
 * through small integer ids. A write goes through the Ensure functions, which find or create the
 * row and then the cell, leaving the caller to fill in the value. Reads use binary search over the
 * same vectors, so the sort order must hold after each insertion. References and pointers to rows
 * and cells point into those vectors, and a later insertion or Prune can invalidate them.
 */
#include "excel/cells.h"

#include <algorithm>

namespace vantrel::excel {

CellFormat CellFormat::Merge(const CellFormat& column, const CellFormat& own) {
    CellFormat merged = column;
    // Index 0 is a real number format, so only a negative index counts as unset. For example, a
    // bold column with number format 2 and a cell that sets just italic merge to bold, italic and
    // format 2.
    if (own.numberFormat >= 0)
        merged.numberFormat = own.numberFormat;
    if (own.bold != Tristate::Unset)
        merged.bold = own.bold;
    if (own.italic != Tristate::Unset)
        merged.italic = own.italic;
    return merged;
}

FormatTable::FormatTable() {
    // Takes id 0 for the empty format before any Intern call. A new Cell{} has format 0, and Prune
    // reads 0 as having no format of its own.
    m_formats.push_back(CellFormat{});
}

std::uint16_t FormatTable::Intern(const CellFormat& format) {
    // The table stays small (a few dozen formats per workbook), so a scan is cheapest.
    for (std::size_t i = 0; i < m_formats.size(); ++i)
        if (m_formats[i] == format)
            return static_cast<std::uint16_t>(i);
    m_formats.push_back(format);
    return static_cast<std::uint16_t>(m_formats.size() - 1);
}

std::int32_t FormatTable::InternNumberFormat(std::string_view text) {
    for (std::size_t i = 0; i < m_numberFormats.size(); ++i)
        if (m_numberFormats[i] == text)
            return static_cast<std::int32_t>(i);
    m_numberFormats.emplace_back(text);
    return static_cast<std::int32_t>(m_numberFormats.size() - 1);
}

const std::string& FormatTable::NumberFormatText(std::int32_t index) const {
    static const std::string kGeneral = "General";
    // Covers the -1 of an unset CellFormat. Other indexes must have come from InternNumberFormat
    // on this table.
    if (index < 0)
        return kGeneral;
    return m_numberFormats[static_cast<std::size_t>(index)];
}

std::uint32_t StringPool::Intern(std::string_view text) {
    if (auto it = m_index.find(text); it != m_index.end())
        return it->second;
    m_strings.emplace_back(text);
    auto index = static_cast<std::uint32_t>(m_strings.size() - 1);
    // The key views the stored string, not the caller's text, which may not outlive the call.
    // Appending to a deque leaves its elements in place; a vector would move short strings as it
    // grows and leave these views dangling.
    m_index.emplace(m_strings.back(), index);
    return index;
}

namespace {
// std::lower_bound passes the element first and the key second, so the search needs no dummy row.
bool RowLess(const CellRow& r, int row) {
    return r.row < row;
}
bool CellLess(const Cell& c, int column) {
    return c.column < column;
}
} // namespace

CellRow& CellStore::EnsureRow(int row) {
    if (m_rows.empty() || m_rows.back().row < row) {
        m_rows.push_back(CellRow{row, {}});
        return m_rows.back();
    }
    if (m_rows.back().row == row)
        return m_rows.back();
    auto it = std::lower_bound(m_rows.begin(), m_rows.end(), row, RowLess);
    if (it != m_rows.end() && it->row == row)
        return *it;
    return *m_rows.insert(it, CellRow{row, {}});
}

CellRow& CellStore::EnsureRowFrom(std::size_t& position, int row) {
    std::size_t i = position;
    // A walk starts with a search; a position that does not lie before the row is no hint.
    if (i == 0 || i > m_rows.size() || m_rows[i - 1].row >= row)
        i = static_cast<std::size_t>(std::lower_bound(m_rows.begin(), m_rows.end(), row, RowLess) - m_rows.begin());
    // With rows 2, 5 and 9, position 1 and row 9 wanted, the scan starts at 5 and stops at index
    // 2.
    while (i < m_rows.size() && m_rows[i].row < row)
        ++i;
    // Right for both outcomes: an inserted row takes this same index.
    position = i;
    if (i < m_rows.size() && m_rows[i].row == row)
        return m_rows[i];
    return *m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(i), CellRow{row, {}});
}

Cell& CellStore::EnsureInRow(CellRow& r, int column) {
    auto& cells = r.cells;
    if (cells.empty() || cells.back().column < column) {
        Cell c{};
        c.column = static_cast<std::uint16_t>(column);
        c.type = CellType::Empty;
        cells.push_back(c);
        return cells.back();
    }
    auto it = std::lower_bound(cells.begin(), cells.end(), column, CellLess);
    if (it != cells.end() && it->column == column)
        return *it;
    Cell c{};
    c.column = static_cast<std::uint16_t>(column);
    c.type = CellType::Empty;
    return *cells.insert(it, c);
}

Cell& CellStore::Ensure(int row, int column) {
    return EnsureInRow(EnsureRow(row), column);
}

const CellRow* CellStore::FindRow(int row) const {
    if (!m_rows.empty() && m_rows.back().row == row)
        return &m_rows.back();
    auto it = std::lower_bound(m_rows.begin(), m_rows.end(), row, RowLess);
    if (it == m_rows.end() || it->row != row)
        return nullptr;
    return &*it;
}

const Cell* CellStore::Find(int row, int column) const {
    const CellRow* r = FindRow(row);
    if (!r)
        return nullptr;
    auto it = std::lower_bound(r->cells.begin(), r->cells.end(), column, CellLess);
    if (it == r->cells.end() || it->column != column)
        return nullptr;
    return &*it;
}

void CellStore::Prune(int row, int column) {
    auto rit = std::lower_bound(m_rows.begin(), m_rows.end(), row, RowLess);
    if (rit == m_rows.end() || rit->row != row)
        return;
    auto& cells = rit->cells;
    auto it = std::lower_bound(cells.begin(), cells.end(), column, CellLess);
    // An empty cell with its own format stays, since erasing it would lose the format.
    if (it == cells.end() || it->column != column || it->type != CellType::Empty || it->format != 0)
        return;
    cells.erase(it);
    // Drops a row with its last cell. Erasing from the inner vector left rit valid.
    if (cells.empty())
        m_rows.erase(rit);
}

} // namespace vantrel::excel
