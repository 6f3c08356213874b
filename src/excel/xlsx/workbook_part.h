#pragma once

#include "excel/xlsx/package_plan.h"

#include <string>

namespace vantrel::excel::xlsx {

// xl/workbook.xml: the book view with the active tab and the sheets in tab order; sheet i
// (from 1) is relationship rIdi of the workbook's rels.
std::string WorkbookPart(const PackagePlan& plan);

} // namespace vantrel::excel::xlsx
