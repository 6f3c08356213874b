#pragma once

#include "run/frontend.h"

#include <optional>
#include <string>
#include <string_view>

namespace vantrel::ui {

// Title of the program's version box (the spelling is the program's own).
inline constexpr std::string_view kVersionBoxTitle = "Version Infomation";

// The name of a workbook-engine major version: 5 "Excel 5.0", 7 "Excel 95", 8 "Excel 97",
// 9 "Excel 2000", 10 "Excel 2002", 11 "Excel 2003", 12 "Excel 2007", 14 "Excel 2010";
// any other v "Excel " followed by v in decimal (15 gives "Excel 15").
std::string ExcelVersionName(int majorVersion);

// "Your Excel version is " + the name of the version, or "Your Excel is not found." when no
// version could be read.
std::string ExcelVersionMessage(std::optional<int> majorVersion);

// "Vantrel" CR LF "Ver 2.1": the window caption above the version label.
std::string ProgramVersionMessage();

// The operating system's product name, CR LF, its kernel version.
std::string OsVersionMessage();

// The three boxes of the Help menu, each a modal box with one OK button: the version box
// without icon; the engine and system boxes with the information icon and the program's name
// as title.
void ShowProgramVersion(Frontend& frontend);
void ShowExcelVersion(Frontend& frontend, std::optional<int> majorVersion);
void ShowOsVersion(Frontend& frontend);

} // namespace vantrel::ui
