#include "report/general_info_block.h"

#include "excel/workbook.h"
#include "reader/records.h"
#include "report/report_support.h"
#include "report/stage_port.h"

namespace vantrel {

using layout::Int16;

void WriteLabelledValue(excel::Worksheet& sheet, std::int16_t& row, std::int16_t column, std::string_view label,
                        std::string_view value, std::string_view format) {
    sheet.Cells(row, column).SetValue(label);
    excel::Range cell = sheet.Cells(row, column + 1);
    cell.SetValue(value);
    cell.SetNumberFormat(format);
    row = Int16(row + 1);
}

void WriteGeneralInfoBlock(ReportContext& context, const GeneralInfo& info, std::string_view sheetName,
                           std::string_view heading) {
    context.workbook.Worksheets(sheetName).Activate();
    excel::Worksheet& sheet = context.workbook.ActiveWorksheet();

    excel::Range title = sheet.Cells(1, 1);
    title.SetValue(heading);
    title.Font().SetBold(true);

    const std::string& fileName = context.port.SourceFileName();
    std::int16_t row = 2;
    constexpr std::int16_t column = 1;
    WriteLabelledValue(sheet, row, column, "File name", fileName, "0.###");
    // The path sits in the italic label column but reads as a value, so it stands upright; it
    // runs on over the empty cell beside it.
    sheet.Cells(3, 1).Font().SetItalic(false);
    WriteLabelledValue(sheet, row, column, info.sourcePath, "", "0.###");
    WriteLabelledValue(sheet, row, column, "Instrument reference", info.model, "0.###");
    WriteLabelledValue(sheet, row, column, "Date", info.measurementDate, "dd/mmmm/yyyy");
    WriteLabelledValue(sheet, row, column, "Title", info.title, "0.###");

    // Fitted now, to this block only: the configuration values written later into column B
    // do not widen it.
    sheet.Columns(2).AutoFit();
    sheet.Columns(1).SetColumnWidth(18);
}

} // namespace vantrel
