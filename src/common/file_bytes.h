#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// The whole content of a file, byte for byte; nothing when it cannot be opened or a read fails
// (a folder of that name included).
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file);

// What ReadRegularFile found: the bytes, or none and why, as the end of a sentence that begins
// with the file's name ("cannot be opened: No such file or directory", "is a directory, not a
// file", "is too large: 40000000 bytes, the limit is 33554432 bytes").
struct RegularFileBytes {
    std::optional<std::string> bytes;
    std::string problem;
    // Why there are no bytes: the file could not be opened or read (a missing one included),
    // it is no regular file, or it is too large.
    enum class Refusal { None, CannotOpen, NotRegular, TooLarge } refusal = Refusal::None;
};

// The whole content of a regular file of at most limit bytes. Anything else (a directory, a FIFO,
// a device, also behind a symbolic link) is refused before a byte is read, and so is a file whose
// size is above limit; a file that grows past limit while it is read is refused as well. Opening
// never waits for a writer (a FIFO), so the call returns in bounded time and memory.
RegularFileBytes ReadRegularFile(const std::filesystem::path& file, std::uintmax_t limit);

// Appends bytes to file, created when missing; with no bytes only checks that it can be opened
// so. Only a regular file is written: anything else (a directory, a FIFO, a device, also behind a
// symbolic link) is refused before a byte goes out, and opening never waits for a reader (a
// FIFO). Returns "" when done, else why not, as the end of a sentence that begins with the file's
// name ("is a FIFO (named pipe), not a file", "cannot be written: No space left on device").
std::string AppendToRegularFile(const std::filesystem::path& file, std::string_view bytes);

} // namespace vantrel
