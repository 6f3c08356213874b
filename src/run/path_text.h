#pragma once

#include "common/platform_file.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace vantrel {

// Paths are UTF-8 text in the records and the front ends. Separators are the platform's:
// "\" and "/" on Windows, "/" elsewhere.
#if defined(_WIN32)
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

constexpr bool IsPathSeparator(char c) {
#if defined(_WIN32)
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

// c with A to Z folded to a to z; every other byte, those of UTF-8 sequences included, as it is.
constexpr char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Index of the last separator in path, or npos when it has none. On Windows the colon of a drive
// with no separator after it ("C:run.xml") ends the folder part as a separator does.
std::size_t LastSeparator(std::string_view path);

// The part of path after its last separator; the whole path when it has none.
std::string_view FileNameOf(std::string_view path);

// The part of path up to and with its last separator; "" when it has none.
std::string_view FolderOf(std::string_view path);

// dir followed by one separator: dir itself when it already ends in one (or, on Windows, in the
// colon of a drive alone, "C:"), "" when dir is empty.
std::string WithTrailingSeparator(std::string_view dir);

// Whether name a comes before name b in name order, the order a file manager shows names in: runs
// of the digits 0 to 9 by their value ("run2" before "run10"), the rest character by character
// regardless of case (A to Z, and the accented capitals of Latin-1, U+00C0 to U+00DE). Independent
// of the locale, as names an instrument numbered should be. Names that read the same ("a.xml" and
// "A.xml", "run01" and "run1") are still put in one fixed order, byte by byte.
bool NameBefore(std::string_view a, std::string_view b);

// text with its letters folded as the file system folds names: on Windows every letter in upper
// case (the system's own mapping, not only A to Z), elsewhere text as it is.
std::string FoldedAsFileSystem(std::string_view text);

// One text for every spelling of a path that names the same file: absolute, without "." and ".."
// and doubled separators, and folded as FoldedAsFileSystem (on Windows also with one kind of
// separator). Links are not resolved: the path need not exist.
std::string FileSystemKey(std::string_view path);

// Conversions between UTF-8 text and filesystem paths (on Windows a plain std::string would be
// taken as the ANSI code page).
using platform::PathFromUtf8;
using platform::Utf8FromPath;

} // namespace vantrel
