#pragma once

#include <filesystem>
#include <string_view>

namespace vantrel {

// The program's own name: the main window caption and the title of its information boxes.
inline constexpr std::string_view kProgramName = "Vantrel";
// The version text shown by the main window and the version box.
inline constexpr std::string_view kProgramVersionText = "Ver 2.1";

// "Vantrel Ver 2.1": what the front ends print for --version.
std::string_view ProgramBanner();

// The directory holding the running executable: where "Data.ini" and "Log.txt" live. Falls back to
// the current directory when the platform cannot tell. Front ends call this once and pass the result
// on, so tests give their own directory instead.
std::filesystem::path ProgramDirectory();

} // namespace vantrel
