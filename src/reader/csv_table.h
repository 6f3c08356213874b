#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// The cells of a CSV source, rows 0..L by columns 0..C: one row per non-empty line piece in
// file order, one column per comma-separated field. Cells past a row's fields, and the rows
// after the last filled one, hold the empty text. Stored as one text buffer with the field
// boundaries, plus the rows of each first-field key, so lookups by key are logarithmic.
class CsvTable {
public:
    // L, the upper index of the line pieces (one row per piece is addressable); -1 when empty.
    std::int16_t LastLine() const { return m_lastLine; }
    // C, the upper column index: the largest field count of any line.
    int LastColumn() const { return m_lastColumn; }
    // Number of rows that hold a line (the rest up to L are empty).
    int FilledRows() const { return m_rowFirstField.empty() ? 0 : static_cast<int>(m_rowFirstField.size()) - 1; }
    bool Empty() const { return m_lastLine < 0; }

    // The cell text. Throws CsvIndexError when row is outside 0..L or column outside 0..C
    // (row -1, the "not found" of a search, is outside).
    std::string_view Cell(int row, int column) const;

    // The filled rows whose field 0 equals key exactly, ascending. Empty for the empty key:
    // callers that need it scan, because the unfilled rows match it too.
    std::span<const std::int16_t> RowsWithKey(std::string_view key) const;

    friend bool ParseCsvText(std::string_view bytes, CsvTable& table);

private:
    std::string m_text;
    std::vector<std::uint32_t> m_fieldBegin;    // per field
    std::vector<std::uint32_t> m_fieldEnd;      // per field
    std::vector<std::uint32_t> m_rowFirstField; // per filled row, plus one past the last
    std::map<std::string, std::vector<std::int16_t>, std::less<>> m_keyRows;
    std::int16_t m_lastLine = -1;
    int m_lastColumn = -1;
};

// Reads the bytes of a CSV file into the table. The bytes are decoded as UTF-8 when they are
// valid UTF-8, otherwise as Windows-1252. Every CR LF, CR and LF ends a line, the end of the last
// line dropped unless it is an LF (so a text with LF line ends and a final LF has an empty last
// piece). The lines are the pieces 0..L.
// Returns false, leaving the table empty, when the bytes are empty, no line has two or more
// fields, L exceeds 32767 or more than 32767 pieces are non-empty.
bool ParseCsvText(std::string_view bytes, CsvTable& table);

} // namespace vantrel
