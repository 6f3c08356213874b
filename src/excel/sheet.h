#pragma once

#include "excel/cells.h"
#include "excel/chart.h"
#include "excel/constants.h"
#include "excel/page_setup.h"
#include "excel/shapes.h"
#include "excel/value_table.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::excel {

class Workbook;
class Worksheet;

// A worksheet or a chart sheet of a workbook.
class Sheet {
public:
    Sheet(Workbook& workbook, SheetType type, std::uint32_t id, std::string name);
    virtual ~Sheet();
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    SheetType Type() const { return m_type; }
    // Stable for the sheet's life; references to the sheet's cells use it.
    std::uint32_t Id() const { return m_id; }
    const std::string& Name() const { return m_name; }
    // 1 to 31 characters, none of []:*?/\, not starting or ending with "'", not "History",
    // unique in the workbook ignoring letter case; ExcelError otherwise.
    void SetName(std::string_view name);
    // Position among all sheets, from 1.
    int Index() const;
    void Activate();
    void Select() { Activate(); }
    // Removes the sheet and destroys it. ExcelError for the workbook's last sheet.
    void Delete();
    // Moves the sheet before or after anchor (a sheet of the same workbook).
    void Move(Placement where, Sheet& anchor);
    void MoveAfter(Sheet& anchor) { Move(Placement::After, anchor); }
    void MoveBefore(Sheet& anchor) { Move(Placement::Before, anchor); }

    Workbook& Parent() const { return *m_workbook; }

private:
    Workbook* m_workbook;
    SheetType m_type;
    std::uint32_t m_id;
    std::string m_name;
};

// Font settings of a range's cells or of a column.
class CellFont {
public:
    CellFont(Worksheet& sheet, int firstRow, int firstColumn, int lastRow, int lastColumn, bool wholeColumns);
    // Read from the first cell (its own setting over its column's).
    bool Bold() const;
    bool Italic() const;
    void SetBold(bool on);
    void SetItalic(bool on);

private:
    void SetFlag(Tristate CellFormat::*flag, bool on);

    Worksheet* m_sheet;
    int m_r1, m_c1, m_r2, m_c2;
    bool m_columns;
};

// The letters of a column, 0-based: 0 -> "A", 16383 -> "XFD".
void AppendColumnLetters(std::string& out, int column0);
// "$F$12:$F$1013", or "$B$5" for a single cell; rows and columns 1-based.
std::string AbsoluteAddress(int firstRow, int firstColumn, int lastRow, int lastColumn);

// A rectangle of cells of one worksheet, 1-based. A light handle: copy it freely; it stays
// valid as long as its worksheet exists.
class Range {
public:
    // ExcelError when a row or column lies outside 1..1048576 or 1..16384.
    Range(Worksheet& sheet, int firstRow, int firstColumn, int lastRow, int lastColumn);

    Worksheet& Parent() const { return *m_sheet; }
    int Row() const { return m_r1; }
    int Column() const { return m_c1; }
    int LastRow() const { return m_r2; }
    int LastColumn() const { return m_c2; }
    int RowCount() const { return m_r2 - m_r1 + 1; }
    int ColumnCount() const { return m_c2 - m_c1 + 1; }
    int Count() const { return RowCount() * ColumnCount(); }
    // "$F$12:$F$1013", or "$B$5" for a single cell.
    std::string Address() const;

    // Each cell of the range gets the value. Text goes through the typed-text conversion
    // ("" clears the value and keeps the format); a non-finite number raises ExcelError.
    void SetValue(double number);
    void SetValue(int number) { SetValue(static_cast<double>(number)); }
    void SetValue(bool value);
    void SetValue(std::string_view text);
    void SetValue(const char* text) { SetValue(std::string_view(text)); }
    void SetValue(const std::string& text) { SetValue(std::string_view(text)); }
    void ClearContents();
    // Fills the range from a table of the same size in one pass; ExcelError when the sizes
    // differ or a number is not finite (then nothing is written).
    void SetValues(const ValueTable& table);

    // The first cell's value.
    CellValue Value() const;
    // The first cell's value as displayed after its number format.
    std::string Text() const;

    // The first cell's effective number format; setting applies to every cell.
    std::string NumberFormat() const;
    void SetNumberFormat(std::string_view format);
    CellFont Font() const;

    void Select() const {}

private:
    Worksheet* m_sheet;
    int m_r1, m_c1, m_r2, m_c2;
};

// One column of a worksheet (1-based index).
class Column {
public:
    Column(Worksheet& sheet, int index);
    int Index() const { return m_index; }
    // Width in characters of the default font's digits.
    double ColumnWidth() const;
    // 0 to 255; ExcelError outside.
    void SetColumnWidth(double width);
    // Fits the width to the widest displayed text of the column's cells now.
    void AutoFit();
    // Distance in points from the sheet's left edge, and width in points.
    double Left() const;
    double Width() const;
    CellFont Font() const;
    std::string NumberFormat() const;
    void SetNumberFormat(std::string_view format);

private:
    Worksheet* m_sheet;
    int m_index;
};

class Row {
public:
    Row(Worksheet& sheet, int index);
    int Index() const { return m_index; }
    // Distance in points from the sheet's top edge, and height in points.
    double Top() const;
    double Height() const;
    double RowHeight() const { return Height(); }
    // 0 to 409 points; ExcelError outside.
    void SetRowHeight(double points);

private:
    Worksheet* m_sheet;
    int m_index;
};

// A chart embedded in a worksheet, placed in points; 360 by 216 until it is given a size.
class ChartObject : public Frame {
public:
    ChartObject(Worksheet& sheet, std::unique_ptr<excel::Chart> chart, std::string name);
    ~ChartObject();

    excel::Chart& Chart() { return *m_chart; }
    const excel::Chart& Chart() const { return *m_chart; }
    const std::string& Name() const { return m_name; }
    Worksheet& Parent() const { return *m_sheet; }

    // Makes the chart the workbook's active chart.
    void Activate();
    void Select() { Activate(); }
    // A deep copy placed at the same position on the same sheet, appended as the last
    // chart object.
    ChartObject& Duplicate();
    // Removes and destroys the chart object.
    void Delete();

    std::unique_ptr<excel::Chart> ReleaseChart();

private:
    Worksheet* m_sheet;
    std::unique_ptr<excel::Chart> m_chart;
    std::string m_name;
};

// Column settings: width and format.
struct ColumnInfo {
    std::int32_t index = 0; // 0-based
    double width = -1;      // characters; < 0: default
    std::uint16_t format = 0;
};

class Worksheet : public Sheet {
public:
    Worksheet(Workbook& workbook, std::uint32_t id, std::string name);
    ~Worksheet() override;

    // ExcelError beyond the sheet's limits.
    excel::Range Cells(int row, int column);
    excel::Range Range(const excel::Range& first, const excel::Range& last);
    excel::Range Range(int firstRow, int firstColumn, int lastRow, int lastColumn);
    excel::Column Columns(int index);
    excel::Row Rows(int index);

    int ChartObjectCount() const { return static_cast<int>(m_chartObjects.size()); }
    // 1-based, in creation order; ExcelError when out of range.
    ChartObject& ChartObjects(int index);
    const std::vector<std::unique_ptr<ChartObject>>& AllChartObjects() const { return m_chartObjects; }
    ChartObject& AddChartObject(std::unique_ptr<excel::Chart> chart);
    void RemoveChartObject(const ChartObject& object);

    ShapeCollection& Shapes() { return m_shapes; }
    const ShapeCollection& Shapes() const { return m_shapes; }

    excel::PageSetup& PageSetup() { return m_pageSetup; }
    const excel::PageSetup& PageSetup() const { return m_pageSetup; }
    excel::HPageBreaks& HPageBreaks() { return m_pageBreaks; }
    const excel::HPageBreaks& HPageBreaks() const { return m_pageBreaks; }

    // Storage, read by the writer and by ranges.
    CellStore& Store() { return m_cells; }
    const CellStore& Store() const { return m_cells; }
    const std::vector<ColumnInfo>& ColumnInfos() const { return m_columns; }
    ColumnInfo& EnsureColumn(int index0);
    const ColumnInfo* FindColumn(int index0) const;
    // Row heights in points for rows that differ from the default (0-based row, height).
    const std::vector<std::pair<std::int32_t, double>>& RowHeights() const { return m_rowHeights; }
    double RowHeightOf(int index0) const;
    void SetRowHeightOf(int index0, double points);
    // Sum of row heights above index0.
    double RowTopOf(int index0) const;
    double ColumnLeftOf(int index0) const;
    double ColumnWidthOf(int index0) const;

private:
    CellStore m_cells;
    std::vector<ColumnInfo> m_columns;                         // sorted by index
    std::vector<std::pair<std::int32_t, double>> m_rowHeights; // sorted by row
    std::vector<std::unique_ptr<ChartObject>> m_chartObjects;
    ShapeCollection m_shapes;
    excel::PageSetup m_pageSetup;
    excel::HPageBreaks m_pageBreaks;
    int m_chartCounter = 0;
};

// A sheet that holds one chart.
class ChartSheet : public Sheet {
public:
    ChartSheet(Workbook& workbook, std::uint32_t id, std::string name, std::unique_ptr<excel::Chart> chart);
    ~ChartSheet() override;
    excel::Chart& Chart() { return *m_chart; }
    const excel::Chart& Chart() const { return *m_chart; }
    std::unique_ptr<excel::Chart> ReleaseChart();

    // The chart area of a chart sheet, in points (the page the file describes).
    static constexpr double kWidthPoints = 9308969.0 / 12700;
    static constexpr double kHeightPoints = 6078325.0 / 12700;

private:
    std::unique_ptr<excel::Chart> m_chart;
};

} // namespace vantrel::excel
