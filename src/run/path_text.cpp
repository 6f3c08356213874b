/*
 * Splits UTF-8 path text at its last separator by scanning characters alone; the name and folder
 * halves are views into the caller's text, which must outlive them.
 */
#include "run/path_text.h"

namespace vantrel {

std::size_t LastSeparator(std::string_view path) {
    // i stays one above the index tested, so the unsigned counter stops at 0 without wrapping.
    for (std::size_t i = path.size(); i > 0; --i) {
        if (IsPathSeparator(path[i - 1])) {
            return i - 1;
        }
    }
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
    if (!result.empty() && !IsPathSeparator(result.back())) {
        result += kPathSeparator;
    }
    return result;
}

} // namespace vantrel
