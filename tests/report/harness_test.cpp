/*
 * Checks that a fresh ReportHarness already holds the three result sheets in order, as tests that
 * fetch sheets by name expect.
 */
#include "support/report_harness.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(ReportHarness, StartsWithTheThreeResultSheetsInOrder) {
    testing::ReportHarness h;
    ASSERT_EQ(h.workbook.Sheets().Count(), 3);
    EXPECT_EQ(h.workbook.Sheets(1).Name(), "Report");
    EXPECT_EQ(h.workbook.Sheets(2).Name(), "Raw Data");
    EXPECT_EQ(h.workbook.Sheets(3).Name(), "Markers Details");
}

} // namespace
} // namespace vantrel
