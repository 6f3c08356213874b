/*
 * Carries out operations on workbook sheets: writing and reading cells, formatting, column and row
 * sizes, and ownership of charts. Ranges, columns and fonts are handles that hold a sheet pointer
 * and 1-based positions; they subtract one and work on the 0-based cell store and column records
 * the worksheet owns. Values are checked and converted before cells are written, with text kept as
 * ids in the workbook's string table. Formats are likewise shared through ids in a workbook table,
 * and a cell's own settings are merged over its column's when read. Charts belong to a chart
 * object or chart sheet, which must have the workbook forget a chart before it is destroyed or
 * handed over.
 */
#include "excel/sheet.h"

#include "excel/error.h"
#include "excel/geometry.h"
#include "excel/number_format.h"
#include "excel/typed_text.h"
#include "excel/workbook.h"

#include <algorithm>
#include <cmath>

namespace vantrel::excel {

namespace {

// The size a chart object takes when it is added, as in the spreadsheet application.
constexpr double kDefaultChartWidth = 360;
constexpr double kDefaultChartHeight = 216;

// Takes 1-based positions. The Range, Column and Row constructors call it, so their other methods
// can subtract one and index the store without testing again.
void CheckCell(int row, int column) {
    if (row < 1 || row > kMaxRows)
        throw ExcelError("row " + std::to_string(row) + " is outside 1 to " + std::to_string(kMaxRows));
    if (column < 1 || column > kMaxColumns)
        throw ExcelError("column " + std::to_string(column) + " is outside 1 to " + std::to_string(kMaxColumns));
}

// Gives every casing of "General" one spelling, so "GENERAL" and "general" reach the format table
// as the same text. Other formats pass unchanged, letter case included.
std::string NormaliseFormat(std::string_view f) {
    return EqualsIgnoringCase(f, "General") ? "General" : std::string(f);
}

// Holds a value converted once and stores it into cells.
struct StoredValue {
    CellType type = CellType::Empty;
    // Also carries a boolean, as 1 or 0.
    double number = 0;
    // Id of the text in the workbook's string table, meaningful only when type is Text.
    std::uint32_t text = 0;
    bool isDate = false;
};

// Does all the checking that can fail for a value, so callers run it before they touch a cell. The
// result depends on no cell and can be stored any number of times.
StoredValue Prepare(Workbook& wb, const CellValue& v, bool isDate) {
    StoredValue s;
    s.type = v.type;
    s.isDate = isDate;
    if (v.type == CellType::Number) {
        CheckFinite(v.number, "cell value");
        s.number = v.number;
    } else if (v.type == CellType::Boolean) {
        s.number = v.boolean ? 1 : 0;
    } else if (v.type == CellType::Text) {
        // The limit counts characters, but the text is UTF-8. Text of at most kMaxTextLength bytes
        // passes uncounted, since a character takes at least one byte; more than three times that
        // many bytes is refused outright. In between, every byte that is not a continuation byte
        // (10xxxxxx) counts as one character: "é" is the bytes C3 A9, and only C3 counts.
        if (v.text.size() > static_cast<std::size_t>(kMaxTextLength) * 3 ||
            (v.text.size() > static_cast<std::size_t>(kMaxTextLength) &&
             std::count_if(v.text.begin(), v.text.end(), [](char c) { return (c & 0xC0) != 0x80; }) > kMaxTextLength))
            throw ExcelError("a cell holds at most " + std::to_string(kMaxTextLength) + " characters");
        s.text = wb.Strings().Intern(v.text);
    }
    return s;
}

// Changes the type and the value that goes with it, never the cell's format. That is why
// overwriting or clearing a cell keeps its formatting.
void Store(Cell& cell, const StoredValue& v) {
    cell.type = v.type;
    switch (v.type) {
    case CellType::Number:
        cell.number = v.number;
        break;
    case CellType::Text:
        cell.text = v.text;
        break;
    case CellType::Boolean:
        cell.boolean = v.number != 0;
        break;
    case CellType::Empty:
        cell.number = 0;
        break;
    }
}

// A column without a record yields a default CellFormat, in which nothing is set.
CellFormat ColumnFormatOf(const Worksheet& sheet, int column0) {
    const ColumnInfo* info = sheet.FindColumn(column0);
    return info ? sheet.Parent().Formats().Get(info->format) : CellFormat{};
}

// Merges the cell's own settings over the column's. A position with no stored cell has no settings
// of its own, so the column's format shows through.
CellFormat EffectiveFormat(const Worksheet& sheet, int row0, int column0) {
    const Cell* cell = sheet.Store().Find(row0, column0);
    CellFormat own = cell ? sheet.Parent().Formats().Get(cell->format) : CellFormat{};
    return CellFormat::Merge(ColumnFormatOf(sheet, column0), own);
}

// A null cell means nothing is stored at the position; it reads the same as a stored cell that has
// a format but no value.
CellValue ValueOf(const Worksheet& sheet, const Cell* cell) {
    if (!cell)
        return {};
    switch (cell->type) {
    case CellType::Number:
        return CellValue::Number(cell->number);
    case CellType::Text:
        return CellValue::Text(sheet.Parent().Strings().Get(cell->text));
    case CellType::Boolean:
        return CellValue::Boolean(cell->boolean);
    case CellType::Empty:
        break;
    }
    return {};
}

// Applies `change` to the own format of every cell of the rectangle (0-based, inclusive).
template <typename Change> void ChangeOwnFormats(Worksheet& sheet, int r1, int c1, int r2, int c2, Change change) {
    FormatTable& formats = sheet.Parent().Formats();
    CellStore& store = sheet.Store();
    for (int r = r1; r <= r2; ++r) {
        // Rows and cells are created where missing, so formatting a blank area stores an Empty
        // cell at each position. Large rectangles therefore cost memory even without values.
        CellRow& row = store.EnsureRow(r);
        for (int c = c1; c <= c2; ++c) {
            Cell& cell = CellStore::EnsureInRow(row, c);
            // Cells share formats by id, so the change is made on a copy that is interned again.
            // Editing the table's entry in place would restyle every other cell with that id.
            CellFormat f = formats.Get(cell.format);
            change(f);
            cell.format = formats.Intern(f);
        }
    }
}

// Drops cells of rows r1 to r2 (0-based, inclusive) that have neither a value nor a format. An
// empty cell with a non-zero format id stays, because it still carries formatting.
void RemoveEmptyCells(CellStore& store, int r1, int r2) {
    auto& rows = store.Rows();
    for (auto& row : rows) {
        if (row.row < r1 || row.row > r2)
            continue;
        std::erase_if(row.cells, [](const Cell& c) { return c.type == CellType::Empty && c.format == 0; });
    }
    // A separate pass, because the loop above walks the same vector. It removes rows without cells
    // anywhere in the store, not just between r1 and r2.
    std::erase_if(rows, [](const CellRow& r) { return r.cells.empty(); });
}

} // namespace

// Column letters have no zero digit: Z is followed by AA. So one is subtracted before each
// division by 26. For column0 = 27, c starts at 28 and gives 27 % 26 = 1, "B"; c becomes 27 / 26 =
// 1 and gives "A"; the result is "AB". A negative column0 appends nothing.
void AppendColumnLetters(std::string& out, int column0) {
    // Three letters reach column 18278, beyond the sheet's 16384, so four places are enough for a
    // valid column.
    char letters[4];
    int n = 0;
    int c = column0 + 1;
    while (c > 0) {
        letters[n++] = static_cast<char>('A' + (c - 1) % 26);
        c = (c - 1) / 26;
    }
    // The loop above finds the last letter first, so the letters are appended in reverse.
    while (n > 0)
        out.push_back(letters[--n]);
}

std::string AbsoluteAddress(int firstRow, int firstColumn, int lastRow, int lastColumn) {
    std::string a;
    auto corner = [&a](int row, int column) {
        a.push_back('$');
        AppendColumnLetters(a, column - 1);
        a.push_back('$');
        a += std::to_string(row);
    };
    corner(firstRow, firstColumn);
    if (firstRow != lastRow || firstColumn != lastColumn) {
        a.push_back(':');
        corner(lastRow, lastColumn);
    }
    return a;
}

// ---- Sheet -------------------------------------------------------------------------------

Sheet::Sheet(Workbook& workbook, SheetType type, std::uint32_t id, std::string name)
    : m_workbook(&workbook), m_type(type), m_id(id), m_name(std::move(name)) {}

Sheet::~Sheet() = default;

void Sheet::SetName(std::string_view name) {
    // The check comes before the assignment, so a refused name leaves the old one in place.
    // Passing this lets the check tell the sheet from the others.
    m_workbook->CheckSheetName(name, this);
    m_name.assign(name);
}

int Sheet::Index() const {
    return m_workbook->IndexOf(*this) + 1;
}

void Sheet::Activate() {
    m_workbook->Activate(*this);
}

void Sheet::Delete() {
    // The sheet is destroyed by this call, so nothing may use its members afterwards, and the
    // caller's references to it are dead.
    m_workbook->RemoveSheet(*this);
}

void Sheet::Move(Placement where, Sheet& anchor) {
    m_workbook->MoveSheet(*this, where, anchor);
}

// ---- CellFont ----------------------------------------------------------------------------

CellFont::CellFont(Worksheet& sheet, int r1, int c1, int r2, int c2, bool wholeColumns)
    : m_sheet(&sheet), m_r1(r1), m_c1(c1), m_r2(r2), m_c2(c2), m_columns(wholeColumns) {}

bool CellFont::Bold() const {
    // A whole-column font looks at the column's record only, whatever the cells hold; a range font
    // takes the effective format of its top-left cell.
    CellFormat f = m_columns ? ColumnFormatOf(*m_sheet, m_c1 - 1) : EffectiveFormat(*m_sheet, m_r1 - 1, m_c1 - 1);
    // Off and not set both read as false.
    return f.bold == Tristate::On;
}

bool CellFont::Italic() const {
    CellFormat f = m_columns ? ColumnFormatOf(*m_sheet, m_c1 - 1) : EffectiveFormat(*m_sheet, m_r1 - 1, m_c1 - 1);
    return f.italic == Tristate::On;
}

void CellFont::SetBold(bool on) {
    SetFlag(&CellFormat::bold, on);
}

void CellFont::SetItalic(bool on) {
    SetFlag(&CellFormat::italic, on);
}

// The pointer to member lets bold and italic share one path. Switching off stores Off rather than
// removing the setting, which keeps it distinct from a setting never made.
void CellFont::SetFlag(Tristate CellFormat::*flag, bool on) {
    const Tristate t = on ? Tristate::On : Tristate::Off;
    // Whole columns change only their column records, which avoids creating a cell in each of the
    // sheet's rows. Cells with a setting of their own keep it.
    if (m_columns) {
        FormatTable& formats = m_sheet->Parent().Formats();
        for (int c = m_c1; c <= m_c2; ++c) {
            // This reference is good only until the next EnsureColumn, which may insert into the
            // vector and move its records. It is therefore fetched anew for each column.
            ColumnInfo& info = m_sheet->EnsureColumn(c - 1);
            CellFormat f = formats.Get(info.format);
            f.*flag = t;
            info.format = formats.Intern(f);
        }
        return;
    }
    ChangeOwnFormats(*m_sheet, m_r1 - 1, m_c1 - 1, m_r2 - 1, m_c2 - 1, [t, flag](CellFormat& f) { f.*flag = t; });
}

// ---- Range -------------------------------------------------------------------------------

Range::Range(Worksheet& sheet, int r1, int c1, int r2, int c2) : m_sheet(&sheet) {
    CheckCell(r1, c1);
    CheckCell(r2, c2);
    // The corners may come in either order: (5, 3) and (2, 1) become rows 2 to 5 and columns 1 to
    // 3. Counts and loops rely on the first position not exceeding the last.
    m_r1 = std::min(r1, r2);
    m_r2 = std::max(r1, r2);
    m_c1 = std::min(c1, c2);
    m_c2 = std::max(c1, c2);
}

std::string Range::Address() const {
    return AbsoluteAddress(m_r1, m_c1, m_r2, m_c2);
}

namespace {

// Writes one value to every cell of a 1-based rectangle; the SetValue overloads and ClearContents
// all end here.
void AssignAll(Worksheet& sheet, int r1, int c1, int r2, int c2, const TypedValue& typed) {
    Workbook& wb = sheet.Parent();
    // Done once and before the first write: a refused value leaves the range untouched, and a text
    // is interned once however many cells receive its id.
    StoredValue v = Prepare(wb, typed.value, typed.isDate);
    CellStore& store = sheet.Store();
    if (v.type == CellType::Empty) {
        // Clearing looks up each position first, so a blank area gains no cells. Prune follows
        // Store because the cell must have lost its value before it can be judged.
        for (int r = r1; r <= r2; ++r)
            for (int c = c1; c <= c2; ++c)
                if (const Cell* cell = store.Find(r - 1, c - 1); cell && cell->type != CellType::Empty) {
                    Store(store.Ensure(r - 1, c - 1), v);
                    store.Prune(r - 1, c - 1);
                }
        return;
    }
    for (int r = r1; r <= r2; ++r) {
        CellRow& row = store.EnsureRow(r - 1);
        for (int c = c1; c <= c2; ++c) {
            Cell& cell = CellStore::EnsureInRow(row, c - 1);
            Store(cell, v);
            // A typed date shows as a date, as when typed into a cell that shows numbers
            // in the general format.
            if (v.isDate && EffectiveFormat(sheet, r - 1, c - 1).numberFormat < 0) {
                FormatTable& formats = wb.Formats();
                // Starts from the cell's own format, not the effective one, so column settings are
                // not copied into the cell. A date typed into a bold column gains just the date
                // format here, and its bold still comes from the column.
                CellFormat own = formats.Get(cell.format);
                own.numberFormat = formats.InternNumberFormat("yyyy-mm-dd");
                cell.format = formats.Intern(own);
            }
        }
    }
}

} // namespace

void Range::SetValue(double number) {
    CheckFinite(number, "cell value");
    AssignAll(*m_sheet, m_r1, m_c1, m_r2, m_c2, {CellValue::Number(number), false});
}

void Range::SetValue(bool value) {
    AssignAll(*m_sheet, m_r1, m_c1, m_r2, m_c2, {CellValue::Boolean(value), false});
}

void Range::SetValue(std::string_view text) {
    AssignAll(*m_sheet, m_r1, m_c1, m_r2, m_c2, ConvertTypedText(text));
}

void Range::ClearContents() {
    AssignAll(*m_sheet, m_r1, m_c1, m_r2, m_c2, {});
}

// Works in three passes: check the numbers, convert the texts, then write. Everything the code
// checks itself comes before the third pass, which is what keeps a refused table from leaving the
// range half filled.
void Range::SetValues(const ValueTable& table) {
    if (table.Rows() != RowCount() || table.Columns() != ColumnCount())
        throw ExcelError("a table of " + std::to_string(table.Rows()) + " x " + std::to_string(table.Columns()) +
                         " values does not fit the range " + Address() + " of " + std::to_string(RowCount()) + " x " +
                         std::to_string(ColumnCount()) + " cells");
    Workbook& wb = m_sheet->Parent();
    // Convert and check everything first, so a failing table writes nothing.
    const int rows = RowCount(), cols = ColumnCount();
    // In size_t before the product: rows x columns of a whole sheet exceed an int.
    const auto slot = [cols](int r, int c) {
        return static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c);
    };
    std::vector<StoredValue> prepared;
    bool anyText = false;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const auto& e = table.Get(r, c);
            if (e.type == CellType::Number)
                CheckFinite(e.number, "cell value");
            anyText = anyText || e.type == CellType::Text;
        }
    // Converted texts need a slot per cell, so the vector is allocated only when there is text; a
    // purely numeric table skips it.
    if (anyText) {
        prepared.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const auto& e = table.Get(r, c);
                if (e.type == CellType::Text) {
                    TypedValue t = ConvertTypedText(table.TextOf(e));
                    // May throw for a text that is too long. No cell has been written yet, though
                    // texts already interned stay in the string table.
                    prepared[slot(r, c)] = Prepare(wb, t.value, t.isDate);
                }
            }
    }
    CellStore& store = m_sheet->Store();
    bool anyEmpty = false;
    std::size_t rowPosition = 0;
    const auto firstColumn0 = static_cast<std::uint16_t>(m_c1 - 1);
    for (int r = 0; r < rows; ++r) {
        // Reset for each row, because creating the next row may move the rows already stored.
        CellRow* row = nullptr;
        for (int c = 0; c < cols; ++c) {
            const auto& e = table.Get(r, c);
            StoredValue v;
            if (e.type == CellType::Text)
                v = prepared[slot(r, c)];
            else {
                // The number was checked in the first pass, so Prepare is not needed. For a
                // boolean, Store reads any non-zero number as true.
                v.type = e.type;
                v.number = e.number;
            }
            // Tests the converted type, not the table's, because the text "" also converts to an
            // empty value. Where no cell exists there is nothing to clear; an existing cell is
            // overwritten as Empty and loses its old value.
            if (v.type == CellType::Empty) {
                if (!store.Find(m_r1 - 1 + r, m_c1 - 1 + c))
                    continue;
                anyEmpty = true;
            }
            // The row is fetched at the first cell that needs writing, so a table row of blanks
            // over unused cells creates no row.
            if (!row) {
                row = &store.EnsureRowFrom(rowPosition, m_r1 - 1 + r);
                // Blocks side by side fill the same rows one after the other: a row that a
                // block extends grows by doubling from eight cells, not by each block's width.
                std::vector<Cell>& cells = row->cells;
                // For an empty row and a block of 3 columns, needed is 3 and room for 8 is
                // reserved. If a block of 6 then follows on its right, needed is 9, which exceeds
                // 8, so max(9, 16, 8) = 16 is reserved.
                const std::size_t needed = cells.size() + static_cast<std::size_t>(cols);
                if ((cells.empty() || cells.back().column < firstColumn0) && cells.capacity() < needed)
                    cells.reserve(std::max({needed, 2 * cells.capacity(), std::size_t{8}}));
            }
            Store(CellStore::EnsureInRow(*row, m_c1 - 1 + c), v);
        }
    }
    // Runs after all writing, since it erases rows and cells that the loop might still refer to,
    // and is skipped when no existing cell was emptied.
    if (anyEmpty)
        RemoveEmptyCells(store, m_r1 - 1, m_r2 - 1);
}

CellValue Range::Value() const {
    return ValueOf(*m_sheet, m_sheet->Store().Find(m_r1 - 1, m_c1 - 1));
}

std::string Range::Text() const {
    CellFormat f = EffectiveFormat(*m_sheet, m_r1 - 1, m_c1 - 1);
    return DisplayText(Value(), m_sheet->Parent().Formats().NumberFormatText(f.numberFormat));
}

std::string Range::NumberFormat() const {
    CellFormat f = EffectiveFormat(*m_sheet, m_r1 - 1, m_c1 - 1);
    return m_sheet->Parent().Formats().NumberFormatText(f.numberFormat);
}

void Range::SetNumberFormat(std::string_view format) {
    // Interned once outside the cell loop; each cell's format then takes just the id. Blank cells
    // get the format too, so a value entered later is shown with it.
    std::int32_t id = m_sheet->Parent().Formats().InternNumberFormat(NormaliseFormat(format));
    ChangeOwnFormats(*m_sheet, m_r1 - 1, m_c1 - 1, m_r2 - 1, m_c2 - 1, [id](CellFormat& f) { f.numberFormat = id; });
}

CellFont Range::Font() const {
    return CellFont(*m_sheet, m_r1, m_c1, m_r2, m_c2, false);
}

// ---- Column and Row ----------------------------------------------------------------------

Column::Column(Worksheet& sheet, int index) : m_sheet(&sheet), m_index(index) {
    // Row 1 is valid, so only the column index can fail here.
    CheckCell(1, index);
}

double Column::ColumnWidth() const {
    return m_sheet->ColumnWidthOf(m_index - 1);
}

void Column::SetColumnWidth(double width) {
    // Needed before the range test: NaN compares false with both bounds and would pass it.
    CheckFinite(width, "ColumnWidth");
    if (width < 0 || width > kMaxColumnWidth)
        throw ExcelError("a column width must lie between 0 and 255");
    // Zero is stored as a real width. A negative one could not be, since it marks the default
    // width in ColumnInfo.
    m_sheet->EnsureColumn(m_index - 1).width = width;
}

// Measures the text as displayed, after number formats, and stores the result once. Cells changed
// later do not alter the width until the next call.
void Column::AutoFit() {
    const int c0 = m_index - 1;
    const FormatTable& formats = m_sheet->Parent().Formats();
    const CellFormat columnFormat = ColumnFormatOf(*m_sheet, c0);
    int widest = 0;
    for (const CellRow& row : m_sheet->Store().Rows()) {
        // Cells in a row are sorted by column, so a binary search finds this column's cell, if the
        // row has one.
        auto it = std::lower_bound(row.cells.begin(), row.cells.end(), c0,
                                   [](const Cell& c, int col) { return c.column < col; });
        if (it == row.cells.end() || it->column != c0 || it->type == CellType::Empty)
            continue;
        // Same merge as EffectiveFormat, but with the column's format fetched once before the loop
        // instead of once per row.
        CellFormat f = CellFormat::Merge(columnFormat, formats.Get(it->format));
        std::string shown = DisplayText(ValueOf(*m_sheet, &*it), formats.NumberFormatText(f.numberFormat));
        widest = std::max(widest, TextPixels(shown));
    }
    ColumnInfo& info = m_sheet->EnsureColumn(c0);
    if (widest == 0) {
        // With no visible text the column returns to the default width, even if a width had been
        // set before.
        info.width = -1;
        return;
    }
    // The padding is in pixels, so it is added before the conversion to characters. The cap keeps
    // the result within what SetColumnWidth accepts.
    info.width = std::min(CharsForPixels(widest + kAutoFitPaddingPixels), kMaxColumnWidth);
}

double Column::Left() const {
    return m_sheet->ColumnLeftOf(m_index - 1);
}

double Column::Width() const {
    return ColumnPoints(ColumnWidth());
}

CellFont Column::Font() const {
    // The final true sends settings to the column's record; the row numbers merely complete the
    // rectangle.
    return CellFont(*m_sheet, 1, m_index, kMaxRows, m_index, true);
}

std::string Column::NumberFormat() const {
    return m_sheet->Parent().Formats().NumberFormatText(ColumnFormatOf(*m_sheet, m_index - 1).numberFormat);
}

void Column::SetNumberFormat(std::string_view format) {
    FormatTable& formats = m_sheet->Parent().Formats();
    ColumnInfo& info = m_sheet->EnsureColumn(m_index - 1);
    CellFormat f = formats.Get(info.format);
    f.numberFormat = formats.InternNumberFormat(NormaliseFormat(format));
    // Only the column's record changes, so a cell with its own number format goes on showing that
    // one.
    info.format = formats.Intern(f);
}

Row::Row(Worksheet& sheet, int index) : m_sheet(&sheet), m_index(index) {
    CheckCell(index, 1);
}

double Row::Top() const {
    return m_sheet->RowTopOf(m_index - 1);
}

double Row::Height() const {
    return m_sheet->RowHeightOf(m_index - 1);
}

void Row::SetRowHeight(double points) {
    CheckFinite(points, "RowHeight");
    if (points < 0 || points > 409)
        throw ExcelError("a row height must lie between 0 and 409 points");
    m_sheet->SetRowHeightOf(m_index - 1, points);
}

// ---- ChartObject -------------------------------------------------------------------------

ChartObject::ChartObject(Worksheet& sheet, std::unique_ptr<excel::Chart> chart, std::string name)
    : Frame(kDefaultChartWidth, kDefaultChartHeight), m_sheet(&sheet), m_chart(std::move(chart)),
      m_name(std::move(name)) {
    // Uses the member, because the constructor's parameter has been moved from and is null. The
    // first argument names an owning chart object, the second an owning chart sheet; the unused
    // one is null.
    m_chart->SetOwner(this, nullptr);
}

ChartObject::~ChartObject() {
    // The chart is null after ReleaseChart. Otherwise the workbook, which may hold it as the
    // active chart, is told before the member's destructor frees it.
    if (m_chart)
        m_sheet->Parent().ForgetChart(*m_chart);
}

void ChartObject::Activate() {
    m_sheet->Parent().SetActiveChart(m_chart.get());
}

ChartObject& ChartObject::Duplicate() {
    // The copied chart gets its owner and a new name from AddChartObject. This object stays where
    // it is if the sheet's vector grows, because the vector holds pointers.
    ChartObject& copy = m_sheet->AddChartObject(std::make_unique<excel::Chart>(*m_chart));
    // Assigns only the Frame part, so the copy takes the position and size but keeps its own chart
    // and name.
    static_cast<Frame&>(copy) = *this;
    return copy;
}

void ChartObject::Delete() {
    // Destroys this object, so nothing may follow the call.
    m_sheet->RemoveChartObject(*this);
}

// Hands the chart to the caller, with the workbook's and the owner's links cut before it leaves.
// Afterwards m_chart is null and Chart() must not be called on this object.
std::unique_ptr<excel::Chart> ChartObject::ReleaseChart() {
    m_sheet->Parent().ForgetChart(*m_chart);
    m_chart->SetOwner(nullptr, nullptr);
    return std::move(m_chart);
}

// ---- Worksheet ---------------------------------------------------------------------------

Worksheet::Worksheet(Workbook& workbook, std::uint32_t id, std::string name)
    : Sheet(workbook, SheetType::Worksheet, id, std::move(name)) {}

Worksheet::~Worksheet() = default;

excel::Range Worksheet::Cells(int row, int column) {
    return excel::Range(*this, row, column, row, column);
}

excel::Range Worksheet::Range(const excel::Range& first, const excel::Range& last) {
    if (&first.Parent() != this || &last.Parent() != this)
        throw ExcelError("a range's corners must lie on the sheet \"" + Name() + "\"");
    // Takes the smallest rectangle that covers both ranges, in whichever order they come: B2:C3
    // with A5 gives A2:C5.
    return excel::Range(*this, std::min(first.Row(), last.Row()), std::min(first.Column(), last.Column()),
                        std::max(first.LastRow(), last.LastRow()), std::max(first.LastColumn(), last.LastColumn()));
}

excel::Range Worksheet::Range(int r1, int c1, int r2, int c2) {
    return excel::Range(*this, r1, c1, r2, c2);
}

excel::Column Worksheet::Columns(int index) {
    return excel::Column(*this, index);
}

excel::Row Worksheet::Rows(int index) {
    return excel::Row(*this, index);
}

ChartObject& Worksheet::ChartObjects(int index) {
    if (index < 1 || index > ChartObjectCount())
        throw ExcelError("the sheet \"" + Name() + "\" has no chart object " + std::to_string(index) + " (it has " +
                         std::to_string(ChartObjectCount()) + ")");
    return *m_chartObjects[static_cast<std::size_t>(index - 1)];
}

ChartObject& Worksheet::AddChartObject(std::unique_ptr<excel::Chart> chart) {
    // The counter never goes down, so names are not reused: after "Chart 1" and "Chart 2",
    // deleting the first still makes the next one "Chart 3".
    ++m_chartCounter;
    m_chartObjects.push_back(
        std::make_unique<ChartObject>(*this, std::move(chart), "Chart " + std::to_string(m_chartCounter)));
    return *m_chartObjects.back();
}

void Worksheet::RemoveChartObject(const ChartObject& object) {
    // Matches by address, so an object of another sheet removes nothing. Erasing the pointer
    // destroys the object, and the reference passed in is then dead.
    std::erase_if(m_chartObjects, [&](const auto& p) { return p.get() == &object; });
}

ColumnInfo& Worksheet::EnsureColumn(int index0) {
    auto it = std::lower_bound(m_columns.begin(), m_columns.end(), index0,
                               [](const ColumnInfo& c, int i) { return c.index < i; });
    if (it != m_columns.end() && it->index == index0)
        return *it;
    ColumnInfo info;
    info.index = index0;
    // Inserting at the lower bound keeps the vector sorted, which the binary searches and
    // ColumnLeftOf depend on. The new record has default width and format; earlier references and
    // pointers to records may no longer be valid.
    return *m_columns.insert(it, info);
}

const ColumnInfo* Worksheet::FindColumn(int index0) const {
    auto it = std::lower_bound(m_columns.begin(), m_columns.end(), index0,
                               [](const ColumnInfo& c, int i) { return c.index < i; });
    return it != m_columns.end() && it->index == index0 ? &*it : nullptr;
}

double Worksheet::ColumnWidthOf(int index0) const {
    const ColumnInfo* info = FindColumn(index0);
    // A record may exist for its format alone; its width is then negative and the default applies.
    return info && info->width >= 0 ? info->width : kDefaultColumnWidth;
}

double Worksheet::ColumnLeftOf(int index0) const {
    const double defaultPoints = ColumnPoints(kDefaultColumnWidth);
    // Starts as if every column to the left had the default width, then corrects for those that
    // differ, so the cost follows the number of records. With a default of d points and column 0
    // at d + 10, column 2 starts at 2d + 10.
    double left = index0 * defaultPoints;
    for (const ColumnInfo& c : m_columns) {
        // Records are sorted, so none after this one lies to the left.
        if (c.index >= index0)
            break;
        if (c.width >= 0)
            left += ColumnPoints(c.width) - defaultPoints;
    }
    return left;
}

double Worksheet::RowHeightOf(int index0) const {
    auto it = std::lower_bound(m_rowHeights.begin(), m_rowHeights.end(), index0,
                               [](const auto& p, int i) { return p.first < i; });
    return it != m_rowHeights.end() && it->first == index0 ? it->second : kDefaultRowHeight;
}

void Worksheet::SetRowHeightOf(int index0, double points) {
    auto it = std::lower_bound(m_rowHeights.begin(), m_rowHeights.end(), index0,
                               [](const auto& p, int i) { return p.first < i; });
    if (it != m_rowHeights.end() && it->first == index0)
        it->second = points;
    else
        m_rowHeights.insert(it, {index0, points});
}

double Worksheet::RowTopOf(int index0) const {
    double top = index0 * kDefaultRowHeight;
    for (const auto& [row, height] : m_rowHeights) {
        if (row >= index0)
            break;
        // A row of height 0 takes away one whole default height, so the rows below it move up by
        // that much.
        top += height - kDefaultRowHeight;
    }
    return top;
}

// ---- ChartSheet --------------------------------------------------------------------------

ChartSheet::ChartSheet(Workbook& workbook, std::uint32_t id, std::string name, std::unique_ptr<excel::Chart> chart)
    : Sheet(workbook, SheetType::Chart, id, std::move(name)), m_chart(std::move(chart)) {
    // The mirror of ChartObject: here the chart sheet is the owner and there is no chart object.
    m_chart->SetOwner(nullptr, this);
}

ChartSheet::~ChartSheet() {
    // Parent() still works here, because the Sheet base is destroyed only after this body. A
    // released chart is null and is skipped.
    if (m_chart)
        Parent().ForgetChart(*m_chart);
}

std::unique_ptr<excel::Chart> ChartSheet::ReleaseChart() {
    // Must come before the move, which leaves m_chart null. Once released, the sheet has no chart
    // for Chart() to return.
    Parent().ForgetChart(*m_chart);
    m_chart->SetOwner(nullptr, nullptr);
    return std::move(m_chart);
}

} // namespace vantrel::excel
