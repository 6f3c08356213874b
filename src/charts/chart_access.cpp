#include "charts/chart_access.h"

#include "excel/error.h"
#include "excel/sheet.h"
#include "excel/workbook.h"
#include "reader/reader_errors.h"

#include <array>
#include <cmath>
#include <tuple>

namespace vantrel {

namespace {

// Both per-screen tables of the context hold screens 0..2.
constexpr int kScreenSlots = 3;
static_assert(std::tuple_size_v<decltype(ReportContext::chartOfScreen)> == kScreenSlots);
static_assert(std::tuple_size_v<decltype(ReportContext::seriesRowOffset)> == kScreenSlots);

std::size_t CheckedScreen(std::int32_t s, const char* table) {
    if (s < 0 || s >= kScreenSlots)
        throw ScreenOutOfRange(table, s, kScreenSlots);
    return static_cast<std::size_t>(s);
}

} // namespace

excel::Worksheet& ReportSheet(ReportContext& context) {
    return context.workbook.Worksheets("Report");
}

excel::Worksheet& RawDataSheet(ReportContext& context) {
    return context.workbook.Worksheets("Raw Data");
}

excel::ChartObject* FindScreenChart(ReportContext& context, std::int32_t s) {
    const int number = context.chartOfScreen[CheckedScreen(s, "screen chart")];
    if (number == 0)
        return nullptr;
    return &ReportSheet(context).ChartObjects(number);
}

excel::ChartObject& ScreenChart(ReportContext& context, std::int32_t s) {
    excel::ChartObject* object = FindScreenChart(context, s);
    if (object == nullptr)
        throw excel::ExcelError(ScreenName(s) + " has no chart on \"Report\"");
    return *object;
}

int SeriesRowOffset(const ReportContext& context, std::int32_t s) {
    return context.seriesRowOffset[CheckedScreen(s, "series row offset")];
}

void SetSeriesRowOffset(ReportContext& context, std::int32_t s, int offset) {
    context.seriesRowOffset[CheckedScreen(s, "series row offset")] = offset;
}

std::string ScreenName(std::int32_t s) {
    return "screen " + std::to_string(static_cast<long long>(s) + 1);
}

} // namespace vantrel
