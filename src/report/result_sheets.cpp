#include "report/result_sheets.h"

#include "common/platform_file.h"
#include "excel/application.h"
#include "excel/workbook.h"
#include "report/raw_data_layout.h"

namespace vantrel {
namespace {

constexpr std::string_view kReportSheet = "Report";
constexpr std::string_view kRawDataSheet = "Raw Data";
constexpr std::string_view kMarkersSheet = "Markers Details";

struct ColumnLayout {
    int column;
    double width;
    bool italic;
};

// Widths in character units; the label column is italic on the two sheets that carry the
// general information and configuration tables.
constexpr ColumnLayout kRawDataColumns[] = {{1, 18, true}, {2, 10, false}, {3, 6, false}, {4, 18, false}};
constexpr ColumnLayout kReportColumns[] = {{1, 18, true}, {2, 10, false}, {3, 6, false}};
constexpr ColumnLayout kMarkersColumns[] = {{1, 10, false}, {2, 10, false}, {3, 10, false},
                                            {4, 10, false}, {5, 10, false}, {6, 10, false}};

template <std::size_t N>
void LayOutActiveSheet(excel::Workbook& workbook, std::string_view name, const ColumnLayout (&layout)[N],
                       excel::PageOrientation orientation) {
    workbook.Worksheets(name).Activate();
    excel::Worksheet& sheet = workbook.ActiveWorksheet();
    for (const ColumnLayout& c : layout) {
        excel::Column column = sheet.Columns(c.column);
        column.SetColumnWidth(c.width);
        if (c.italic)
            column.Font().SetItalic(true);
    }
    // Printed one page wide, as long as the content needs. The report's screens are wider than
    // tall, so it prints landscape, and each screen's block begins a page of its own (the breaks
    // come with the blocks); the tables print portrait.
    sheet.PageSetup().SetOrientation(orientation);
    sheet.PageSetup().SetFitToPages(1, 0);
}

} // namespace

void CreateResultSheets(ReportContext& context, const std::string& outputFile, FirstSave firstSave) {
    excel::Application& excel = context.excel;
    excel::Workbook& workbook = context.workbook;

    // Saved under its final name first, so that a failure later in the conversion still leaves
    // the partly built workbook there; but never over an earlier workbook, which only the
    // complete new one may replace.
    excel.SetDisplayAlerts(false);
    if (firstSave == FirstSave::Now)
        workbook.SaveAs(platform::PathFromUtf8(outputFile));
    else
        workbook.NameFile(platform::PathFromUtf8(outputFile));
    excel.SetDisplayAlerts(true);
    excel.SetVisible(true);
    excel.SetStatusBar("Creating/formatting the various result sheets");

    for (int i = workbook.Sheets().Count(); i >= 2; --i) {
        excel.SetDisplayAlerts(false);
        workbook.Sheets(i).Delete();
        excel.SetDisplayAlerts(true);
    }
    excel::Sheet& rawData = workbook.Sheets(1);
    rawData.SetName(kRawDataSheet);
    workbook.Sheets().Add(excel::Placement::Before, rawData).SetName(kReportSheet);
    workbook.Sheets().Add(excel::Placement::After, rawData).SetName(kMarkersSheet);

    LayOutActiveSheet(workbook, kRawDataSheet, kRawDataColumns, excel::PageOrientation::Portrait);
    LayOutActiveSheet(workbook, kReportSheet, kReportColumns, excel::PageOrientation::Landscape);
    LayOutActiveSheet(workbook, kMarkersSheet, kMarkersColumns, excel::PageOrientation::Portrait);
}

excel::Range PrepareScreenChart(ReportContext& context, std::int32_t s, std::int16_t firstRow, std::int16_t lastRow) {
    // Taken first, so a screen outside the records throws before any chart is added.
    int& chartNumber = context.screens[s].chartNumber;
    excel::Workbook& workbook = context.workbook;

    // The chart starts as a chart sheet and moves onto "Report"; it is appended there, so the
    // screens' charts are numbered in the order they are created.
    excel::Chart& chart = workbook.Charts().Add();
    chart.SetChartType(excel::ChartType::XYScatterLinesNoMarkers);
    chart.Location(excel::ChartLocation::AsObject, kReportSheet);
    chartNumber = workbook.Worksheets(kReportSheet).ChartObjectCount();

    excel::Worksheet& rawData = workbook.Worksheets(kRawDataSheet);
    for (int column = layout::kPointNumberColumn; column <= layout::kLogPositionColumn; ++column)
        rawData.Columns(column).SetColumnWidth(12);
    rawData.Columns(layout::kXSeparatorColumn).SetColumnWidth(1);
    return rawData.Range(rawData.Cells(firstRow, layout::kXValueColumn), rawData.Cells(lastRow, layout::kXValueColumn));
}

} // namespace vantrel
