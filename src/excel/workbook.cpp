/*
 * Keeps a workbook's sheets in tab order together with the active sheet and chart, and writes the
 * whole as a package. The collections own nothing: they hold a pointer to the workbook and read
 * its one list of sheets on each call, so they must not outlive it. Adding a sheet takes a free
 * name, checks it, inserts the sheet and then activates it. Saving runs from Save through SaveAs
 * and SaveTo into the package writer, and SaveAs remembers the path only once the file is written.
 */
#include "excel/workbook.h"

#include "common/byte_sink.h"
#include "common/platform_file.h"
#include "excel/application.h"
#include "excel/error.h"
#include "excel/typed_text.h"
#include "excel/xlsx/package.h"
#include "excel/xlsx/zip_writer.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <system_error>

namespace vantrel::excel {

namespace {

// Sheet names are limited in UTF-16 units, as the format counts them.
std::size_t Utf16Length(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // Continuation bytes add nothing, and a lead byte from 0xF0 up starts a character that
        // takes a surrogate pair: a two-byte letter counts 1, a four-byte emoji 2.
        if ((c & 0xC0) != 0x80)
            n += (c >= 0xF0) ? 2 : 1;
    }
    return n;
}

} // namespace

int SheetCollection::Count() const {
    const auto& sheets = m_workbook->AllSheets();
    if (m_filter == Filter::All)
        return static_cast<int>(sheets.size());
    return static_cast<int>(
        std::count_if(sheets.begin(), sheets.end(), [](const auto& s) { return s->Type() == SheetType::Worksheet; }));
}

// Positions count only the sheets that pass the filter: with a chart sheet second of three tabs,
// worksheet 2 is the third tab. An index of 0 or less matches nothing and ends in the exception.
Sheet& SheetCollection::Item(int index) const {
    int seen = 0;
    for (const auto& s : m_workbook->AllSheets()) {
        if (m_filter == Filter::WorksheetsOnly && s->Type() != SheetType::Worksheet)
            continue;
        if (++seen == index)
            return *s;
    }
    throw ExcelError("there is no sheet " + std::to_string(index) + " (the workbook has " + std::to_string(Count()) +
                     ")");
}

Sheet& SheetCollection::Item(std::string_view name) const {
    Sheet* s = m_workbook->FindSheet(name);
    if (!s || (m_filter == Filter::WorksheetsOnly && s->Type() != SheetType::Worksheet))
        throw ExcelError("there is no sheet named \"" + std::string(name) + "\"");
    return *s;
}

Worksheet& SheetCollection::Add() const {
    // Inserting at the active sheet's own index pushes that sheet one to the right, so the new one
    // stands before it.
    Worksheet& sheet =
        m_workbook->InsertWorksheet(static_cast<std::size_t>(m_workbook->IndexOf(m_workbook->ActiveSheet())),
                                    m_workbook->NextSheetName(SheetType::Worksheet));
    sheet.Activate();
    return sheet;
}

Worksheet& SheetCollection::Add(Placement where, Sheet& anchor) const {
    // Checked before NextSheetName, so a refused call uses up no sheet number.
    if (&anchor.Parent() != m_workbook)
        throw ExcelError("the anchor sheet belongs to another workbook");
    const std::size_t position =
        static_cast<std::size_t>(m_workbook->IndexOf(anchor)) + (where == Placement::After ? 1U : 0U);
    Worksheet& sheet = m_workbook->InsertWorksheet(position, m_workbook->NextSheetName(SheetType::Worksheet));
    sheet.Activate();
    return sheet;
}

Chart& ChartCollection::Add() const {
    auto chart = std::make_unique<Chart>(*m_workbook);
    Chart* result = chart.get();
    ChartSheet& sheet =
        m_workbook->InsertChartSheet(static_cast<std::size_t>(m_workbook->IndexOf(m_workbook->ActiveSheet())),
                                     m_workbook->NextSheetName(SheetType::Chart), std::move(chart));
    sheet.Activate();
    return *result;
}

int ChartCollection::Count() const {
    const auto& sheets = m_workbook->AllSheets();
    return static_cast<int>(
        std::count_if(sheets.begin(), sheets.end(), [](const auto& s) { return s->Type() == SheetType::Chart; }));
}

Workbook::Workbook(Application& application) : m_application(&application) {
    Worksheet& first = InsertWorksheet(0, NextSheetName(SheetType::Worksheet));
    m_activeSheet = &first;
}

Workbook::~Workbook() {
    // Sheets reach back into the workbook while they are destroyed.
    m_activeChart = nullptr;
    // Members are destroyed in reverse order of declaration, so left to themselves m_strings and
    // m_formats would go before m_sheets. Emptying the list here lets each sheet go while they
    // still exist.
    while (!m_sheets.empty())
        m_sheets.pop_back();
}

Worksheet& Workbook::Worksheets(int index) {
    return static_cast<Worksheet&>(Worksheets().Item(index));
}

Worksheet& Workbook::Worksheets(std::string_view name) {
    return static_cast<Worksheet&>(Worksheets().Item(name));
}

Worksheet& Workbook::ActiveWorksheet() const {
    if (m_activeSheet->Type() != SheetType::Worksheet)
        throw ExcelError("the active sheet \"" + m_activeSheet->Name() + "\" is not a worksheet");
    return static_cast<Worksheet&>(*m_activeSheet);
}

Chart& Workbook::ActiveChart() const {
    if (!m_activeChart)
        throw ExcelError("there is no active chart");
    return *m_activeChart;
}

// Ids are handed out in rising order from 1, so 0 finds no sheet and the id of a removed sheet
// finds none either.
Sheet* Workbook::FindSheet(std::uint32_t id) const {
    for (const auto& s : m_sheets)
        if (s->Id() == id)
            return s.get();
    return nullptr;
}

Sheet* Workbook::FindSheet(std::string_view name) const {
    for (const auto& s : m_sheets)
        if (EqualsIgnoringCase(s->Name(), name))
            return s.get();
    return nullptr;
}

int Workbook::IndexOf(const Sheet& sheet) const {
    for (std::size_t i = 0; i < m_sheets.size(); ++i)
        if (m_sheets[i].get() == &sheet)
            return static_cast<int>(i);
    throw ExcelError("the sheet is not part of this workbook");
}

void Workbook::Activate(Sheet& sheet) {
    m_activeSheet = &sheet;
    // A chart sheet brings its chart along; a worksheet clears the active chart, whichever chart
    // that was.
    m_activeChart = sheet.Type() == SheetType::Chart ? &static_cast<ChartSheet&>(sheet).Chart() : nullptr;
}

// Clears the active chart when it is this one, so that m_activeChart does not point to a chart
// that is gone.
void Workbook::ForgetChart(const Chart& chart) {
    if (m_activeChart == &chart)
        m_activeChart = nullptr;
}

// Throws at the first rule the name breaks. renamed is the sheet that is to get the name, or null
// for a new one: its own present name is no duplicate, so "data" can become "Data".
void Workbook::CheckSheetName(std::string_view name, const Sheet* renamed) const {
    std::string quoted = "\"" + std::string(name) + "\"";
    if (name.empty())
        throw ExcelError("a sheet name cannot be empty");
    if (Utf16Length(name) > 31)
        throw ExcelError("the sheet name " + quoted + " is longer than 31 characters");
    if (name.find_first_of("[]:*?/\\") != std::string_view::npos)
        throw ExcelError("the sheet name " + quoted + " contains one of the characters [ ] : * ? / \\");
    if (name.front() == '\'' || name.back() == '\'')
        throw ExcelError("the sheet name " + quoted + " starts or ends with an apostrophe");
    if (EqualsIgnoringCase(name, "History"))
        throw ExcelError("the sheet name " + quoted + " is reserved");
    for (std::size_t i = 0; i < name.size(); ++i) {
        // A plain char may be signed, and then the bytes of non-ASCII letters would compare below
        // 0x20.
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x20)
            throw ExcelError("the sheet name " + quoted + " contains a control character");
    }
    const Sheet* existing = FindSheet(name);
    if (existing && existing != renamed)
        throw ExcelError("the workbook already has a sheet named " + quoted);
}

// The counters only go up, so the number of a removed sheet does not come back. Names in use are
// skipped: with the counter at 1 and a sheet named "sheet2", the next is "Sheet3".
std::string Workbook::NextSheetName(SheetType type) {
    for (;;) {
        std::string name = type == SheetType::Worksheet ? "Sheet" + std::to_string(++m_worksheetCounter)
                                                        : "Chart" + std::to_string(++m_chartSheetCounter);
        if (!FindSheet(name))
            return name;
    }
}

Worksheet& Workbook::InsertWorksheet(std::size_t position, std::string name) {
    // A refused name throws before the id is taken or the list changes.
    CheckSheetName(name, nullptr);
    auto sheet = std::make_unique<Worksheet>(*this, m_nextSheetId++, std::move(name));
    Worksheet& ref = *sheet;
    m_sheets.insert(m_sheets.begin() + static_cast<std::ptrdiff_t>(std::min(position, m_sheets.size())),
                    std::move(sheet));
    return ref;
}

ChartSheet& Workbook::InsertChartSheet(std::size_t position, std::string name, std::unique_ptr<Chart> chart) {
    CheckSheetName(name, nullptr);
    auto sheet = std::make_unique<ChartSheet>(*this, m_nextSheetId++, std::move(name), std::move(chart));
    ChartSheet& ref = *sheet;
    m_sheets.insert(m_sheets.begin() + static_cast<std::ptrdiff_t>(std::min(position, m_sheets.size())),
                    std::move(sheet));
    return ref;
}

void Workbook::RemoveSheet(Sheet& sheet) {
    if (m_sheets.size() <= 1)
        throw ExcelError("a workbook must keep at least one sheet");
    int index = IndexOf(sheet);
    // Another sheet is made active before this one is destroyed, so m_activeSheet stays valid.
    if (m_activeSheet == &sheet) {
        // The next sheet becomes active, or the previous one when the last goes.
        std::size_t next = static_cast<std::size_t>(index) + 1 < m_sheets.size() ? static_cast<std::size_t>(index) + 1
                                                                                 : static_cast<std::size_t>(index) - 1;
        Activate(*m_sheets[next]);
    }
    // Taken out of the list before it is destroyed, so that code running in its destructor sees a
    // list without it. The caller's reference is dead after the reset.
    auto owned = std::move(m_sheets[static_cast<std::size_t>(index)]);
    m_sheets.erase(m_sheets.begin() + index);
    owned.reset();
}

void Workbook::MoveSheet(Sheet& sheet, Placement where, Sheet& anchor) {
    if (&anchor.Parent() != this || &sheet.Parent() != this)
        throw ExcelError("sheets can only move within their workbook");
    // Without this return the anchor would be gone from the list when IndexOf looks for it below.
    if (&sheet == &anchor)
        return;
    int from = IndexOf(sheet);
    auto owned = std::move(m_sheets[static_cast<std::size_t>(from)]);
    m_sheets.erase(m_sheets.begin() + from);
    // Looked up after the erase, which may have shifted the anchor: moving A after C in A B C
    // leaves B C, finds C at 1 and inserts at 2, giving B C A.
    int to = IndexOf(anchor) + (where == Placement::After ? 1 : 0);
    m_sheets.insert(m_sheets.begin() + to, std::move(owned));
}

void Workbook::SetCompressionLevel(int level) {
    xlsx::ZipWriter::CheckLevel(level);
    m_compression = level;
}

std::string Workbook::Name() const {
    return m_path.empty() ? "Book" : platform::Utf8FromPath(m_path.filename());
}

void Workbook::SaveTo(ByteSink& sink) const {
    xlsx::WritePackage(*this, sink);
}

std::vector<std::uint8_t> Workbook::SaveToMemory() const {
    MemorySink sink;
    SaveTo(sink);
    return sink.Take();
}

void Workbook::SaveAs(const std::filesystem::path& requested) {
    std::filesystem::path target = requested;
    if (target.empty())
        throw ExcelError("cannot save the workbook: the file name is empty");
    if (!target.has_extension())
        target += ".xlsx";
    // Absolute, so that a later Save reaches the same file even if the working directory has
    // changed.
    target = platform::AbsolutePath(target);
    // Written beside the target, so the final rename stays on one file system.
    auto fail = [&](const std::string& reason) {
        throw ExcelError("cannot save the workbook as \"" + platform::Utf8FromPath(target) + "\": " + reason);
    };
    try {
        ReplaceGuard guard = m_application->Guard();
        guard.folder = m_folder.get();
        ReplaceFile(
            target, ".tmp", m_application->FileFactory(), [this](ByteSink& sink) { SaveTo(sink); }, guard);
    } catch (const std::system_error& e) {
        fail(e.code().message());
    } catch (const std::exception& e) {
        fail(e.what());
    }
    // Reached only on success, because fail throws: after a failed save, Save still uses the
    // earlier path.
    m_path = target;
}

void Workbook::NameFile(const std::filesystem::path& path) {
    if (path.empty())
        throw ExcelError("cannot name the workbook's file: the file name is empty");
    m_path = platform::AbsolutePath(path);
}

void Workbook::Save() {
    if (m_path.empty())
        throw ExcelError("the workbook has no file name yet: save it with SaveAs first");
    SaveAs(m_path);
}

} // namespace vantrel::excel
