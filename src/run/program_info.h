#pragma once

#include <string_view>

namespace vantrel {

// The program's own name: the main window caption and the title of its information boxes.
inline constexpr std::string_view kProgramName = "Vantrel";
// The version text shown by the main window and the version box.
inline constexpr std::string_view kProgramVersionText = "Ver 2.1";

// "Vantrel Ver 2.1": what the front ends print for --version.
std::string_view ProgramBanner();

} // namespace vantrel
