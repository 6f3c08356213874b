#include "run/path_text.h"

#include <system_error>

#ifdef _WIN32
#include "common/windows_api.h"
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

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The byte at name[at] as it compares in name order. Folding keeps every character's length in
// UTF-8 (A to Z to a to z; U+00C0 to U+00DE but for U+00D7, C3 80 to C3 9E, to U+00E0 to U+00FE),
// so two names can be walked side by side; 0xC3 is never a continuation byte, so the byte before
// tells a Latin-1 capital.
unsigned char FoldedByte(std::string_view name, std::size_t at) {
    const auto c = static_cast<unsigned char>(name[at]);
    if (c >= 'A' && c <= 'Z') {
        return static_cast<unsigned char>(c - 'A' + 'a');
    }
    if (at > 0 && static_cast<unsigned char>(name[at - 1]) == 0xC3 && c >= 0x80 && c <= 0x9E && c != 0x97) {
        return static_cast<unsigned char>(c + 0x20);
    }
    return c;
}

// The run of digits that starts at name[at], without its leading zeros (one kept for zero).
std::string_view DigitsAt(std::string_view name, std::size_t at) {
    std::size_t end = at;
    while (end < name.size() && IsDigit(name[end])) {
        ++end;
    }
    while (end - at > 1 && name[at] == '0') {
        ++at;
    }
    return name.substr(at, end - at);
}

} // namespace

bool NameBefore(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            const std::string_view digitsA = DigitsAt(a, i);
            const std::string_view digitsB = DigitsAt(b, j);
            // Numbers of any length: without leading zeros, the longer is the larger.
            if (digitsA.size() != digitsB.size()) {
                return digitsA.size() < digitsB.size();
            }
            if (digitsA != digitsB) {
                return digitsA < digitsB;
            }
            i = static_cast<std::size_t>(digitsA.data() - a.data()) + digitsA.size();
            j = static_cast<std::size_t>(digitsB.data() - b.data()) + digitsB.size();
            continue;
        }
        const unsigned char foldedA = FoldedByte(a, i);
        const unsigned char foldedB = FoldedByte(b, j);
        if (foldedA != foldedB) {
            return foldedA < foldedB;
        }
        ++i;
        ++j;
    }
    if ((i < a.size()) != (j < b.size())) {
        return j < b.size();
    }
    return a < b;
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
