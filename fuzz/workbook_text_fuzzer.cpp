// Arbitrary texts through every place the workbook engine writes text: typed cell values,
// number formats and the texts they display, column fitting, sheet names, chart and axis
// titles, series names, data labels and shapes. The saved package must open and every XML
// part in it must parse.
//
// Input: the first byte is the separator, the rest is split at it into the texts.
#include "excel/application.h"
#include "excel/error.h"
#include "excel/workbook.h"
#include "package_check.h"

#include <cstddef>
#include <cstdint>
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
    vantrel::fuzzing::CheckPackage(book.SaveToMemory());
    return 0;
}
