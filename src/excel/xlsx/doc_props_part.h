#pragma once

#include <string>

namespace vantrel::excel::xlsx {

// docProps/core.xml: the creator only. The package carries no dates, so the same workbook
// always gives the same bytes.
std::string CorePropertiesPart();
// docProps/app.xml: the application name.
std::string AppPropertiesPart();

} // namespace vantrel::excel::xlsx
