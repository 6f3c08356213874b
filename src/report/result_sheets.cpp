#include "report/result_sheets.h"

#include "excel/workbook.h"

namespace vantrel {

// Placeholder until the result sheets are written.
void CreateResultSheets(ReportContext& context, const std::string& outputFile) {
    context.workbook.SaveAs(outputFile);
}

excel::Range PrepareScreenChart(ReportContext& context, std::int32_t, std::int16_t firstRow, std::int16_t lastRow) {
    return context.workbook.Worksheets(1).Range(firstRow, 6, lastRow, 6);
}

} // namespace vantrel
