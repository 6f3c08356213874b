#include "common/byte_sink.h"

#include "common/platform_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <random>
#include <sstream>
#include <system_error>

namespace vantrel {

void MemorySink::Write(const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), p, p + size);
}

FailAfterSink::FailAfterSink(std::unique_ptr<ByteSink> inner, std::size_t limit)
    : m_inner(std::move(inner)), m_left(limit) {}

void FailAfterSink::Write(const void* data, std::size_t size) {
    std::size_t n = size < m_left ? size : m_left;
    if (n > 0 && m_inner)
        m_inner->Write(data, n);
    m_left -= n;
    if (n < size)
        throw std::system_error(ENOSPC, std::generic_category());
}

void FailAfterSink::Finish() {
    if (m_inner)
        m_inner->Finish();
}

namespace {

// Random 64-bit names collide only when something else already holds them; past this many
// attempts that is no accident, and the replacement fails with the reason.
constexpr int kTemporaryNameAttempts = 16;

class FileSink : public ByteSink {
public:
    FileSink(const std::filesystem::path& path, platform::Creation creation)
        : m_file(platform::OpenForWriting(path, creation)) {}
    ~FileSink() override {
        if (m_file)
            std::fclose(m_file);
    }
    void Write(const void* data, std::size_t size) override {
        if (std::fwrite(data, 1, size, m_file) != size)
            throw std::system_error(errno ? errno : EIO, std::generic_category());
    }
    void Finish() override {
        std::FILE* f = m_file;
        m_file = nullptr;
        // On the device before the caller renames the file into place: otherwise a crash soon
        // after could leave the new name on an empty or partial file.
        bool flushed = platform::FlushToDevice(f);
        int err = errno;
        if (std::fclose(f) != 0 || !flushed)
            throw std::system_error(flushed ? errno : err, std::generic_category());
    }

private:
    std::FILE* m_file = nullptr;
};

} // namespace

std::filesystem::path UniqueNameBeside(const std::filesystem::path& target, std::string_view suffix) {
    std::random_device random;
    const std::uint64_t tag = (static_cast<std::uint64_t>(random()) << 32) ^ random();
    std::ostringstream name;
    name << "~$" << std::hex << std::setw(16) << std::setfill('0') << tag << suffix;
    return target.parent_path() / name.str();
}

std::unique_ptr<ByteSink> OpenNewFileSink(const std::filesystem::path& path) {
    return std::make_unique<FileSink>(path, platform::Creation::NewOnly);
}

void ReplaceFile(const std::filesystem::path& target, std::string_view suffix, const OutputFileFactory& factory,
                 const std::function<void(ByteSink&)>& write) {
    // The file is created only when no file of its name exists, and the name is random: two threads
    // or two processes replacing files in one folder at once never write into the same one.
    std::filesystem::path temporary;
    std::unique_ptr<ByteSink> sink;
    for (int attempt = 0; !sink; ++attempt) {
        const std::filesystem::path candidate = UniqueNameBeside(target, suffix);
        try {
            sink = factory ? factory(candidate) : OpenNewFileSink(candidate);
        } catch (const std::system_error& e) {
            if (e.code() != std::errc::file_exists || attempt >= kTemporaryNameAttempts)
                throw;
            continue;
        }
        temporary = candidate;
    }
    std::error_code ignored;
    try {
        write(*sink);
        sink->Finish();
        sink.reset();
    } catch (...) {
        sink.reset(); // closed first: an open file cannot be removed everywhere
        std::filesystem::remove(temporary, ignored);
        throw;
    }
    std::error_code error;
    platform::RenameReplacing(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, ignored);
        throw std::system_error(error);
    }
}

} // namespace vantrel
