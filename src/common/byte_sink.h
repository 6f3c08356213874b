#pragma once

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

// Replaces target with the bytes write gives a temporary file beside it (UniqueNameBeside with
// suffix), opened by factory (OpenNewFileSink when empty), finished, then renamed over target: a
// failure at any point leaves target as it was. A temporary name that another file holds already
// (std::errc::file_exists) is passed over for another. Throws std::system_error when the file
// cannot be opened or renamed, and passes on whatever write or Finish throws; the temporary file is
// removed on failure only when this call created it.
void ReplaceFile(const std::filesystem::path& target, std::string_view suffix, const OutputFileFactory& factory,
                 const std::function<void(ByteSink&)>& write);

} // namespace vantrel
