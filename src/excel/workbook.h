#pragma once

#include "common/byte_sink.h"
#include "excel/cells.h"
#include "excel/chart.h"
#include "excel/sheet.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrel::excel {

class Application;
class Workbook;

// The workbook's sheets (all of them, or its worksheets only), 1-based in tab order.
class SheetCollection {
public:
    enum class Filter { All, WorksheetsOnly };
    SheetCollection(Workbook& workbook, Filter filter) : m_workbook(&workbook), m_filter(filter) {}

    int Count() const;
    // ExcelError when there is no such sheet.
    Sheet& Item(int index) const;
    Sheet& Item(std::string_view name) const;
    // A new worksheet, before the active sheet, named "Sheet" + the next number; it becomes
    // the active sheet.
    Worksheet& Add() const;
    Worksheet& Add(Placement where, Sheet& anchor) const;

private:
    Workbook* m_workbook;
    Filter m_filter;
};

class ChartCollection {
public:
    explicit ChartCollection(Workbook& workbook) : m_workbook(&workbook) {}
    // A new chart sheet before the active sheet; it becomes the active sheet and its chart
    // the active chart.
    Chart& Add() const;
    int Count() const;

private:
    Workbook* m_workbook;
};

// A workbook: its sheets in tab order, its shared texts and formats, and its file name.
// A new workbook has one worksheet, "Sheet1".
class Workbook {
public:
    explicit Workbook(Application& application);
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    SheetCollection Sheets() { return {*this, SheetCollection::Filter::All}; }
    Sheet& Sheets(int index) { return Sheets().Item(index); }
    Sheet& Sheets(std::string_view name) { return Sheets().Item(name); }
    SheetCollection Worksheets() { return {*this, SheetCollection::Filter::WorksheetsOnly}; }
    // ExcelError when there is no such worksheet.
    Worksheet& Worksheets(int index);
    Worksheet& Worksheets(std::string_view name);
    ChartCollection Charts() { return ChartCollection(*this); }

    Sheet& ActiveSheet() const { return *m_activeSheet; }
    // The active sheet as a worksheet; ExcelError when a chart sheet is active.
    Worksheet& ActiveWorksheet() const;
    bool HasActiveChart() const { return m_activeChart != nullptr; }
    // ExcelError when no chart is active.
    Chart& ActiveChart() const;

    // Writes the workbook to path (".xlsx" is appended when the file name has no extension)
    // and remembers the path for Save. The package goes to a temporary file in the same
    // directory that replaces the target only when complete (see ReplaceFile: through a symbolic
    // link, the file it leads to; with the earlier file's permission bits): on failure ExcelError
    // names the path and the reason, and an existing file stays as it was. A stop that the
    // application's ReplaceGuard asks for ends the save with RunStopped, nothing written.
    void SaveAs(const std::filesystem::path& path);
    // Remembers path (made absolute) for Save without writing anything: a file already there
    // stays as it is until a Save replaces it with the complete workbook.
    void NameFile(const std::filesystem::path& path);
    // Writes to the path of the last SaveAs or NameFile; ExcelError when there was none.
    void Save();
    // From now on each save makes its file in folder, the one its target is in (see
    // ReplaceGuard::folder), wherever that has been moved meanwhile, and fails once it has moved:
    // for a caller that removes or renames the saved file through the same folder. Null: each
    // save holds the folder at the target's path.
    void WriteIn(std::shared_ptr<const platform::FolderHandle> folder) { m_folder = std::move(folder); }
    const std::filesystem::path& FullName() const { return m_path; }
    std::string Name() const;
    // The package as bytes, or into a sink: the same bytes SaveAs writes.
    void SaveTo(ByteSink& sink) const;
    std::vector<std::uint8_t> SaveToMemory() const;
    // Deflate level of the package, 1 (fastest) to 12 (smallest); ExcelError outside.
    int CompressionLevel() const { return m_compression; }
    void SetCompressionLevel(int level);
    // Level 2 is the smallest output that takes no longer than the deflate the package was first
    // written with (zlib's level 1): about 14 % smaller for the reference workbook.
    static constexpr int kDefaultCompressionLevel = 2;

    Application& Parent() const { return *m_application; }

    // For the model and the writer.
    const std::vector<std::unique_ptr<Sheet>>& AllSheets() const { return m_sheets; }
    Sheet* FindSheet(std::uint32_t id) const;
    Sheet* FindSheet(std::string_view name) const;
    int IndexOf(const Sheet& sheet) const;
    StringPool& Strings() { return m_strings; }
    const StringPool& Strings() const { return m_strings; }
    FormatTable& Formats() { return m_formats; }
    const FormatTable& Formats() const { return m_formats; }

    void Activate(Sheet& sheet);
    void SetActiveChart(Chart* chart) { m_activeChart = chart; }
    void ForgetChart(const Chart& chart);
    void CheckSheetName(std::string_view name, const Sheet* renamed) const;
    Worksheet& InsertWorksheet(std::size_t position, std::string name);
    ChartSheet& InsertChartSheet(std::size_t position, std::string name, std::unique_ptr<Chart> chart);
    void RemoveSheet(Sheet& sheet);
    void MoveSheet(Sheet& sheet, Placement where, Sheet& anchor);
    std::string NextSheetName(SheetType type);

private:
    Application* m_application;
    std::vector<std::unique_ptr<Sheet>> m_sheets;
    Sheet* m_activeSheet = nullptr;
    Chart* m_activeChart = nullptr;
    StringPool m_strings;
    FormatTable m_formats;
    std::filesystem::path m_path;
    std::shared_ptr<const platform::FolderHandle> m_folder;
    std::uint32_t m_nextSheetId = 1;
    int m_worksheetCounter = 0;
    int m_chartSheetCounter = 0;
    int m_compression = kDefaultCompressionLevel;
};

} // namespace vantrel::excel
