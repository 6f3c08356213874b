#pragma once

#include <string_view>

namespace vantrel::excel::xlsx {

// xl/theme/theme1.xml: the default office theme (its colour scheme, Cambria headings and Calibri
// body text, its fill, line and effect styles), the same bytes in every package. Chart text,
// data labels and text boxes that name no typeface are drawn in its minor font.
std::string_view ThemePart();

} // namespace vantrel::excel::xlsx
