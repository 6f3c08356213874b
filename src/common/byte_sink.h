#pragma once

#include "common/stop_request.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace vantrel {

// Where a saved package goes. Write raises (any exception) when the bytes cannot be taken;
// Finish is called once after the last Write and raises when the bytes are not safely stored.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void Write(const void* data, std::size_t size) = 0;
    virtual void Finish() {}
};

class MemorySink : public ByteSink {
public:
    void Write(const void* data, std::size_t size) override;
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
};

// Passes bytes on until `limit` bytes have gone through, then raises std::system_error
// "No space left on device", as a full disk does.
class FailAfterSink : public ByteSink {
public:
    FailAfterSink(std::unique_ptr<ByteSink> inner, std::size_t limit);
    void Write(const void* data, std::size_t size) override;
    void Finish() override;

private:
    std::unique_ptr<ByteSink> m_inner;
    std::size_t m_left;
};

// A new file at path, which must not exist yet: raises std::system_error with
// std::errc::file_exists when it does, so that two writers never share one file, and with the OS
// reason for any other failure. Finish flushes the bytes to the device before it closes the file.
std::unique_ptr<ByteSink> OpenNewFileSink(const std::filesystem::path& path);

// A name beside target that no file is likely to hold: "~$", 16 random hexadecimal digits, suffix.
// Short whatever target's length, so that it is legal wherever target is, and in target's folder,
// so that a rename over target stays on one file system.
std::filesystem::path UniqueNameBeside(const std::filesystem::path& target, std::string_view suffix);

// Opens the temporary file that a save writes before it is renamed over the target.
using OutputFileFactory = std::function<std::unique_ptr<ByteSink>(const std::filesystem::path& tempPath)>;

class ScratchFiles;

namespace platform {
class FolderHandle;
}

// What a replacement answers to besides its bytes; any may be empty.
struct ReplaceGuard {
    // Asked before each piece of the bytes goes to the temporary file: when it says stop, the
    // replacement ends with RunStopped and the temporary file is removed.
    StopRequest stopRequested;
    // The temporary file is registered here for as long as it exists, so that a hard stop of the
    // program removes it as well.
    ScratchFiles* scratch = nullptr;
    // The folder of the file replaced, held by the caller since it chose the file (it must be
    // the folder of ReplacementTarget(target)): the replacement is made there, so that it fails
    // once that folder has moved, and what the caller renames or removes through it later is what
    // the replacement made. Null: the folder at the target's path, held for this replacement.
    const platform::FolderHandle* folder = nullptr;
};

// The file that a replacement of path writes: path itself, or the file its symbolic links lead to
// (a relative link read from the link's own folder), so that the links stay and lead to the new
// file. Throws std::system_error (too many levels of symbolic links) for a loop.
std::filesystem::path ReplacementTarget(const std::filesystem::path& path);

// Replaces ReplacementTarget(target) with the bytes write gives a temporary file beside it
// (UniqueNameBeside with suffix), opened by factory (when empty: created new, with the permission
// bits, or on Windows the attributes, of the file it replaces), finished, then renamed over the
// target: a failure at any point leaves the target as it was. A temporary name that another file
// holds already (std::errc::file_exists) is passed over for another. The temporary file is made,
// renamed and on failure removed through the folder held open (platform::FolderHandle, the
// guard's when it gives one), so that it never stays behind in a folder that was moved away or
// replaced meanwhile: the replacement then fails saying so. Throws std::system_error when the file cannot be opened or
// renamed, and passes on whatever write or Finish throws, or RunStopped; the temporary file is removed on failure only
// when this call created it.
void ReplaceFile(const std::filesystem::path& target, std::string_view suffix, const OutputFileFactory& factory,
                 const std::function<void(ByteSink&)>& write, const ReplaceGuard& guard = {});

} // namespace vantrel
