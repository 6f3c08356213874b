/*
 * Finds the worksheets and charts that the chart stages work on through the ReportContext. A
 * screen's recorded chart number leads to its object on the report sheet, and ScreenChart turns a
 * missing one into an error.
 */
#include "charts/chart_access.h"

#include "excel/error.h"
#include "excel/sheet.h"
#include "excel/workbook.h"

#include <cmath>

namespace vantrel {

excel::Worksheet& ReportSheet(ReportContext& context) {
    return context.workbook.Worksheets("Report");
}

excel::Worksheet& RawDataSheet(ReportContext& context) {
    return context.workbook.Worksheets("Raw Data");
}

excel::ChartObject* FindScreenChart(ReportContext& context, std::int32_t s) {
    const int number = context.screens[s].chartNumber;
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

std::string ScreenName(std::int32_t s) {
    // Widened before adding, so the largest int32 cannot overflow; s = 0 gives "screen 1".
    return "screen " + std::to_string(static_cast<long long>(s) + 1);
}

} // namespace vantrel
