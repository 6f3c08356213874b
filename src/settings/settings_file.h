#pragma once

#include "settings/app_settings.h"

#include <cstdint>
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

// The largest settings file that is read. Its first line holds a folder, which on Windows may
// take 32,767 UTF-16 units, up to 96 KiB in UTF-8; the other seventeen lines take a few hundred
// bytes. So every file that SaveSettings can write fits, and a runaway one is refused before it
// is read.
inline constexpr std::uintmax_t kMaxSettingsBytes = std::uintmax_t{128} * 1024;

enum class SettingsFileStatus { Ok, FileMissing, DirectoryMissing, WriteFailed, Refused };

// What LoadSettingsFile found: Ok; FileMissing (no such file, a folder of that name, or it cannot
// be opened); Refused (a FIFO, a device or a socket, or more than kMaxSettingsBytes). Otherwise reason says why, as the
// end of a sentence that begins with the file's name ("is a FIFO (named pipe), not a file").
struct SettingsFileRead {
    SettingsFileStatus status = SettingsFileStatus::Ok;
    std::string reason;
};

// Reads settings from file, as sources are read (see ReadRegularFile): only a regular file of at
// most kMaxSettingsBytes, opened without waiting (a FIFO). Anything else leaves the settings as
// they were.
SettingsFileRead LoadSettingsFile(AppSettings& settings, const std::filesystem::path& file);

// Receives the text of an error box ("Error Message").
using ShowErrorFn = std::function<void(std::string_view)>;

// Reads "Data.ini" in programDir. A missing programDir shows "Can not find Directory."; a missing or
// unreadable file is silent; a refused one (SettingsFileStatus::Refused) shows a box saying why
// and that the defaults are used ("Can not read the settings file PATH: it is a FIFO (named
// pipe), not a file. The default settings are used."). In each case the settings stay as they were.
SettingsFileStatus LoadSettings(AppSettings& settings, const std::filesystem::path& programDir,
                                const ShowErrorFn& showError);

// Replaces "Data.ini" in programDir with FormatSettingsText(settings), atomically: a temporary file
// beside it is renamed over it only when completely written, so a failure leaves the old file as it
// was. A missing programDir shows "Can not find Directory."; a failed write shows a box naming the
// file.
SettingsFileStatus SaveSettings(const AppSettings& settings, const std::filesystem::path& programDir,
                                const ShowErrorFn& showError);

} // namespace vantrel
