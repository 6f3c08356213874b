#pragma once

#include "excel/xlsx/package_plan.h"

#include <string>

namespace vantrel::excel::xlsx {

// xl/sharedStrings.xml: the texts in the table's order. Texts with leading or trailing
// blanks or line breaks keep them (xml:space="preserve").
std::string SharedStringsPart(const SharedStringTable& strings);

} // namespace vantrel::excel::xlsx
