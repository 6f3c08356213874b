#include "run/path_text.h"

#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace vantrel {

std::size_t LastSeparator(std::string_view path) {
    for (std::size_t i = path.size(); i > 0; --i) {
        if (IsPathSeparator(path[i - 1])) {
            return i - 1;
        }
    }
#if defined(_WIN32)
    // "C:run.xml" names run.xml in the current folder of drive C:. A name taken with its drive
    // would put "C:" into a workbook's name, which NTFS reads as a stream of a file "C".
    const bool drive = path.size() >= 2 && path[1] == ':' &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    if (drive) {
        return 1;
    }
#endif
    return std::string_view::npos;
}

std::string_view FileNameOf(std::string_view path) {
    const std::size_t last = LastSeparator(path);
    return last == std::string_view::npos ? path : path.substr(last + 1);
}

std::string_view FolderOf(std::string_view path) {
    const std::size_t last = LastSeparator(path);
    return last == std::string_view::npos ? std::string_view() : path.substr(0, last + 1);
}

std::string WithTrailingSeparator(std::string_view dir) {
    std::string result(dir);
    // A drive alone ("C:") is that drive's current folder; "C:\\" would be its root.
    if (!result.empty() && !IsPathSeparator(result.back()) && LastSeparator(result) != result.size() - 1) {
        result += kPathSeparator;
    }
    return result;
}

#ifdef _WIN32

namespace {

// NTFS and the other Windows file systems compare names by their upper-case forms, mapped
// without regard to any language: the invariant locale's mapping is that one.
std::wstring UpperAsFileSystem(std::wstring text) {
    if (text.empty())
        return text;
    const int length = static_cast<int>(text.size());
    std::wstring upper(text.size(), L'\0');
    if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.data(), length, upper.data(), length, nullptr,
                      nullptr, 0) == length)
        return upper;
    return text;
}

} // namespace

std::string FoldedAsFileSystem(std::string_view text) {
    return platform::Utf8FromWide(UpperAsFileSystem(platform::WideFromUtf8(text)));
}

std::string FileSystemKey(std::string_view path) {
    // GetFullPathNameW makes the path absolute, turns every "/" into a backslash and resolves "."
    // and "..", as the system does before it opens a file.
    const std::wstring wide = platform::WideFromUtf8(path);
    std::wstring full(MAX_PATH, L'\0');
    DWORD length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length >= full.size()) {
        full.resize(length);
        length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    full.resize(length > 0 && length < full.size() ? length : 0);
    return platform::Utf8FromWide(UpperAsFileSystem(full.empty() ? wide : full));
}

#else

std::string FoldedAsFileSystem(std::string_view text) {
    return std::string(text);
}

std::string FileSystemKey(std::string_view path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(PathFromUtf8(path), error);
    if (error) {
        absolute = PathFromUtf8(path);
    }
    return Utf8FromPath(absolute.lexically_normal());
}

#endif

} // namespace vantrel
