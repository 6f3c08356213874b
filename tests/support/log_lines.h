#pragma once

#include "support/temp_dir.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace vantrel::testing {

// The lines of a "Log.txt" (CR LF on every system) without the date and time that begin each (two
// words in the classic locale): what a run logged, comparable between runs at other times.
inline std::vector<std::string> LogLines(const std::filesystem::path& logFile) {
    std::vector<std::string> lines;
    const std::string text = TempDir::Read(logFile);
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::string line = text.substr(start, end - start);
        const std::size_t date = line.find(' ');
        lines.push_back(line.substr(line.find(' ', date + 1) + 1));
    }
    return lines;
}

} // namespace vantrel::testing
