#pragma once

#include "settings/app_settings.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace vantrel {

inline constexpr std::string_view kSettingsFileName = "Data.ini";

// Every setting := its default; OutputDir keeps its value (it is empty at start-up).
void ResetSettings(AppSettings& settings);

// The settings file's text: eighteen lines in file order, each ended by CR LF. OutputDir as it
// stands; AutoSaveToDir as plain digits; every other number in list-print style: a blank for the
// sign of values of 0 or more ("-" otherwise), the digits, one trailing blank. LogAxisFloor is in
// its shortest round-trip form with "." in plain decimals (1000 gives " 1000 ", a million
// " 1000000 ", 0.25 " 0.25 "); only from 1e15 on with an exponent (" 1e+20 ").
std::string FormatSettingsText(const AppSettings& settings);

// Reads text into settings, one value per line in file order (lines end with CR LF, LF or CR):
// line 1, whole, is OutputDir; each later line must read as one number of its setting's type
// (integers are rounded half to even and must fit the field; a colour must lie in 0..16777215),
// or that setting keeps its value. A line holding a NUL counts as missing. A UTF-8 byte-order
// mark before the first line is no part of it. Lines past the end keep their values; lines after
// the eighteenth are ignored.
void ReadSettingsText(std::string_view text, AppSettings& settings);

// Reads settings from file; false (settings unchanged) when it cannot be opened or read (a
// folder of that name included).
bool LoadSettingsFile(AppSettings& settings, const std::filesystem::path& file);

enum class SettingsFileStatus { Ok, FileMissing, DirectoryMissing, WriteFailed };

// Receives the text of an error box ("Error Message").
using ShowErrorFn = std::function<void(std::string_view)>;

// Reads "Data.ini" in programDir. A missing programDir shows "Can not find Directory."; a missing or
// unreadable file is silent. In both cases the settings stay as they were.
SettingsFileStatus LoadSettings(AppSettings& settings, const std::filesystem::path& programDir,
                                const ShowErrorFn& showError);

// Replaces "Data.ini" in programDir with FormatSettingsText(settings), atomically: a temporary file
// beside it is renamed over it only when completely written, so a failure leaves the old file as it
// was. A missing programDir shows "Can not find Directory."; a failed write shows a box naming the
// file.
SettingsFileStatus SaveSettings(const AppSettings& settings, const std::filesystem::path& programDir,
                                const ShowErrorFn& showError);

} // namespace vantrel
