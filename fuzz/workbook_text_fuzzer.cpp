// Arbitrary texts through every place the workbook engine writes text: typed cell values,
// number formats and the texts they display, column fitting, sheet names, chart and axis
// titles, series names, data labels and shapes. The saved package must open and every XML
// part in it must parse.
//
// Input: the first byte is the separator, the rest is split at it into the texts.
#include "excel/application.h"
#include "excel/error.h"
#include "excel/workbook.h"

#include <pugixml.hpp>
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace vantrel::excel;

constexpr std::size_t kMostTexts = 24;
constexpr double kNumbers[] = {40000.25, -1234.5678, 0, 1e308, -1e-320, 2958465.99, 2958466, 60, 0.5, 1e15 + 0.3};

std::vector<std::string_view> SplitTexts(std::string_view input) {
    std::vector<std::string_view> texts;
    if (input.empty())
        return texts;
    const char separator = input.front();
    input.remove_prefix(1);
    while (texts.size() < kMostTexts) {
        const std::size_t at = input.find(separator);
        texts.push_back(input.substr(0, at));
        if (at == std::string_view::npos)
            break;
        input.remove_prefix(at + 1);
    }
    return texts;
}

// Each call may refuse its text (a sheet name with a bad character, a cell text too long);
// that refusal is the engine's answer, not a fault.
template <class F> void Try(F&& f) {
    try {
        f();
    } catch (const ExcelError&) {
    }
}

[[noreturn]] void Broken(const std::string& what) {
    std::fprintf(stderr, "workbook package broken: %s\n", what.c_str());
    std::abort();
}

void CheckPackage(const std::vector<std::uint8_t>& package) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(package.data(), package.size(), 0, &error);
    if (source == nullptr)
        Broken("no zip source");
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (archive == nullptr) {
        zip_source_free(source);
        Broken(std::string("not a zip archive: ") + zip_error_strerror(&error));
    }
    const zip_int64_t entries = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0)
            Broken("an entry without stat");
        const std::string_view name = stat.name;
        if (!name.ends_with(".xml") && !name.ends_with(".rels"))
            continue;
        std::string content(static_cast<std::size_t>(stat.size), '\0');
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        if (file == nullptr || zip_fread(file, content.data(), stat.size) != static_cast<zip_int64_t>(stat.size))
            Broken("cannot read " + std::string(name));
        zip_fclose(file);
        pugi::xml_document document;
        const pugi::xml_parse_result parsed = document.load_buffer(content.data(), content.size());
        if (!parsed)
            Broken(std::string(name) + " does not parse: " + parsed.description() + " at offset " +
                   std::to_string(parsed.offset));
    }
    zip_close(archive);
}

void FillWorkbook(Workbook& book, const std::vector<std::string_view>& texts) {
    auto text = [&](std::size_t i) { return i < texts.size() ? texts[i] : std::string_view(); };
    Worksheet& sheet = book.Worksheets(1);
    Try([&] { sheet.SetName(text(0)); });
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        Try([&] { sheet.Cells(row, 1).SetValue(texts[i]); });
        // The same text as the number format of a number from the edges of the double range
        // and of the calendar, and of the next text's typed value.
        sheet.Cells(row, 2).SetValue(kNumbers[i % std::size(kNumbers)]);
        Try([&] { sheet.Cells(row, 3).SetValue(texts[(i + 1) % texts.size()]); });
        for (int column = 2; column <= 3; ++column)
            Try([&] { sheet.Cells(row, column).SetNumberFormat(texts[i]); });
        for (int column = 1; column <= 3; ++column)
            static_cast<void>(sheet.Cells(row, column).Text());
    }
    for (int column = 1; column <= 3; ++column)
        sheet.Columns(column).AutoFit();

    Chart& added = book.Charts().Add();
    added.SetChartType(75);
    Chart* chart = &added;
    Try([&] { chart = &added.Location(ChartLocation::AsObject, sheet.Name()); });
    chart->SetHasTitle(true);
    chart->ChartTitle().SetText(text(1));
    Axis& x = chart->Axes(AxisType::Category);
    x.SetHasTitle(true);
    x.AxisTitle().SetText(text(2));
    chart->SeriesCollection().NewSeries();
    Series& series = chart->SeriesCollection(1);
    series.SetName(text(3));
    series.SetXValues(sheet.Range(sheet.Cells(1, 2), sheet.Cells(4, 2)));
    series.SetValues(sheet.Range(sheet.Cells(1, 2), sheet.Cells(4, 2)));
    Point& point = series.Points(2);
    point.SetHasDataLabel(true);
    point.DataLabel().SetText(text(4));
    chart->Shapes().AddLabel(TextOrientation::Vertical, 10, 10, 60, 60).SetText(text(5));
    sheet.Shapes().AddTextbox(TextOrientation::Horizontal, 300, 20, 40, 20).SetText(text(6));
    // A chart sheet named by a text too: its name reaches the workbook part and the
    // references of the copied series.
    Try([&] { sheet.ChartObjects(1).Duplicate().Chart().Location(ChartLocation::NewSheet, text(7)); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string_view> texts = SplitTexts({reinterpret_cast<const char*>(data), size});
    Application application;
    Workbook& book = application.Workbooks().Add();
    FillWorkbook(book, texts);
    CheckPackage(book.SaveToMemory());
    return 0;
}
