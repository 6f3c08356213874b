#pragma once

#include <string>

namespace vantrel::excel::xlsx {

// xl/chartsheets/sheetN.xml: view zoomed to fit the window; its drawing is rId1.
std::string ChartSheetPart(bool tabSelected);

} // namespace vantrel::excel::xlsx
