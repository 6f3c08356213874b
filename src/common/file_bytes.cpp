#include "common/file_bytes.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <system_error>

namespace vantrel {

std::optional<std::string> ReadFileBytes(const std::filesystem::path& file) {
#ifdef _WIN32
    // Wide-character paths, so that names outside the ANSI code page open.
    std::FILE* stream = _wfopen(file.c_str(), L"rb");
#else
    std::FILE* stream = std::fopen(file.c_str(), "rb");
#endif
    if (stream == nullptr)
        return std::nullopt;
    std::string bytes;
    // Read in one piece when the file is a regular one that tells its length (a directory opens
    // too, and may claim any length at all); whatever else is there is read on.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (!error && size > 0 && size < bytes.max_size()) {
        bytes.resize(static_cast<std::size_t>(size));
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), stream));
    }
    std::array<char, 65536> chunk{};
    std::size_t got = 0;
    while ((got = std::fread(chunk.data(), 1, chunk.size(), stream)) > 0)
        bytes.append(chunk.data(), got);
    const bool failed = std::ferror(stream) != 0;
    std::fclose(stream);
    if (failed)
        return std::nullopt;
    return bytes;
}

} // namespace vantrel
