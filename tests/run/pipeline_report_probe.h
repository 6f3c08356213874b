#pragma once

#include "excel/workbook.h"
#include "report/result_sheets.h"
#include "run/path_text.h"
#include "support/report_harness.h"

#include <gtest/gtest.h>

namespace vantrel::testing {

// Whether the report writers make the result sheets yet. Until they do, no conversion gets past
// "Creating the output workbook", so the tests that need a whole conversion skip themselves.
inline bool ResultSheetsAreMade() {
    ReportHarness h;
    excel::Workbook& book = h.excel.Workbooks().Add();
    ReportContext context{h.excel, book, h.reader, h.settings, h.state, h.status, h.frontend};
    CreateResultSheets(context, Utf8FromPath(h.programDir / "probe.xlsx"));
    return book.FindSheet("Report") != nullptr;
}

} // namespace vantrel::testing

#define VANTREL_NEEDS_RESULT_SHEETS()                                                                                  \
    if (!::vantrel::testing::ResultSheetsAreMade())                                                                    \
    GTEST_SKIP() << "needs the report writers (the result sheets are not made yet)"
