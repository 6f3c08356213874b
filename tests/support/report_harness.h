#pragma once

#include "excel/application.h"
#include "excel/workbook.h"
#include "reader/source_reader.h"
#include "report/report_context.h"
#include "run/run_stage_port.h"
#include "support/run_harness.h"

#include <string>
#include <string_view>

namespace vantrel::testing {

// A report context over a fresh workbook that already has the three result sheets ("Report",
// "Raw Data", "Markers Details", in that order; "Report" active) and a reader loaded from inline
// source text, with the per-screen records a conversion owns. Everything the stages touch is a
// member, so tests can inspect it.
struct ReportHarness : RunHarness {
    explicit ReportHarness(int excelVersion = 16) : session(excelVersion) {
        state.ExcelVersion = static_cast<std::int16_t>(excelVersion);
        excel::Worksheet& raw = workbook.Worksheets(1);
        raw.SetName("Raw Data");
        workbook.Sheets().Add(excel::Placement::Before, raw).SetName("Report");
        workbook.Sheets().Add(excel::Placement::After, raw).SetName("Markers Details");
        workbook.Worksheets("Report").Activate();
        state.OutputWorkbook = &workbook;
        reader.InitUnitTables();
    }

    // Loads source bytes; the name's last three characters choose XML or CSV. Returns the status.
    std::int16_t Load(std::string_view name, std::string_view bytes) {
        return reader.LoadSourceText(std::string(name), bytes);
    }

    excel::Worksheet& Sheet(std::string_view name) { return workbook.Worksheets(name); }

    excel::ExcelSession session;
    excel::Application& excel = session.Application();
    excel::Workbook& workbook = excel.Workbooks().Add();
    SourceReader reader;
    ScreenRecords screens;
    RunStagePort port{state, status, frontend};
    ReportContext context{excel, workbook, reader, settings, screens, port};
};

} // namespace vantrel::testing
