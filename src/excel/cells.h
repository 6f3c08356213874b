#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vantrel::excel {

enum class CellType : std::uint8_t { Empty, Number, Text, Boolean };

// A cell's value as read back. text is set for Text only.
struct CellValue {
    CellType type = CellType::Empty;
    double number = 0;
    bool boolean = false;
    std::string text;

    static CellValue Number(double v) { return {CellType::Number, v, false, {}}; }
    static CellValue Text(std::string v) { return {CellType::Text, 0, false, std::move(v)}; }
    static CellValue Boolean(bool v) { return {CellType::Boolean, 0, v, {}}; }
    friend bool operator==(const CellValue&, const CellValue&) = default;
};

enum class Tristate : std::uint8_t { Unset, Off, On };

// What a cell or a column sets of its own; Unset parts come from the level below
// (cell over column over the workbook default).
struct CellFormat {
    std::int32_t numberFormat = -1; // index into the workbook's format texts, -1 unset
    Tristate bold = Tristate::Unset;
    Tristate italic = Tristate::Unset;

    friend bool operator==(const CellFormat&, const CellFormat&) = default;
    // The cell's own settings over the column's.
    static CellFormat Merge(const CellFormat& column, const CellFormat& own);
};

// Distinct cell formats and number-format texts of one workbook, numbered in order of
// first use. Format 0 is "nothing set".
class FormatTable {
public:
    FormatTable();
    std::uint16_t Intern(const CellFormat& format);
    const CellFormat& Get(std::uint16_t id) const { return m_formats[id]; }
    std::size_t Count() const { return m_formats.size(); }

    std::int32_t InternNumberFormat(std::string_view text);
    const std::string& NumberFormatText(std::int32_t index) const;

private:
    std::vector<CellFormat> m_formats;
    std::vector<std::string> m_numberFormats;
};

// Text values of one workbook, each stored once. Indexes stay valid for the workbook's life.
class StringPool {
public:
    std::uint32_t Intern(std::string_view text);
    const std::string& Get(std::uint32_t index) const { return m_strings[index]; }
    std::size_t Count() const { return m_strings.size(); }

private:
    std::deque<std::string> m_strings;
    std::unordered_map<std::string_view, std::uint32_t> m_index;
};

// 16 bytes per cell: no per-cell allocation. Text is an index into the StringPool.
struct Cell {
    union {
        double number;
        std::uint32_t text;
        bool boolean;
    };
    std::uint16_t column; // 0-based
    std::uint16_t format; // own format, index into FormatTable
    CellType type;
};

struct CellRow {
    std::int32_t row;        // 0-based
    std::vector<Cell> cells; // sorted by column
};

// The cells of one sheet: rows sorted by row number, cells of a row sorted by column.
// Appending in row and column order (the common case) costs no search.
class CellStore {
public:
    // The cell at (row, column), 0-based, created empty when missing.
    Cell& Ensure(int row, int column);
    // nullptr when the cell does not exist.
    const Cell* Find(int row, int column) const;
    // The row, created when missing; insertion position of column inside it.
    CellRow& EnsureRow(int row);
    // The same for a walk over rows in increasing order: position is where the walk's previous
    // row sits in Rows() (0 to start) and becomes this row's, so only the first step searches.
    CellRow& EnsureRowFrom(std::size_t& position, int row);
    static Cell& EnsureInRow(CellRow& row, int column);
    // Removes the cell when it holds nothing and has no format of its own.
    void Prune(int row, int column);

    const std::vector<CellRow>& Rows() const { return m_rows; }
    std::vector<CellRow>& Rows() { return m_rows; }
    const CellRow* FindRow(int row) const;

private:
    std::vector<CellRow> m_rows;
};

} // namespace vantrel::excel
