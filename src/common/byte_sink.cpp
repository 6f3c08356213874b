#include "common/byte_sink.h"

#include "common/platform_file.h"
#include "common/scratch_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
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

// Symbolic links followed before a chain counts as a loop, as the systems count them.
constexpr int kMaxSymbolicLinks = 40;

class FileSink : public ByteSink {
public:
    FileSink(const std::filesystem::path& path, platform::Creation creation)
        : m_file(platform::OpenForWriting(path, creation)) {}
    explicit FileSink(std::FILE* file) : m_file(file) {}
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

// Passes the bytes on, looking at the stop request before each piece: a save's pieces are the
// parts of its package, each as soon as it is deflated.
class GuardedSink : public ByteSink {
public:
    GuardedSink(ByteSink& inner, const StopRequest& stop) : m_inner(inner), m_stop(stop) {}
    void Write(const void* data, std::size_t size) override {
        StopIfRequested(m_stop);
        m_inner.Write(data, size);
    }

private:
    ByteSink& m_inner;
    const StopRequest& m_stop;
};

std::string RandomTag() {
    std::random_device random;
    const std::uint64_t tag = (static_cast<std::uint64_t>(random()) << 32) ^ random();
    std::ostringstream name;
    name << "~$" << std::hex << std::setw(16) << std::setfill('0') << tag;
    return name.str();
}

} // namespace

std::filesystem::path UniqueNameBeside(const std::filesystem::path& target, std::string_view suffix) {
    return target.parent_path() / (RandomTag() + std::string(suffix));
}

std::filesystem::path ReplacementTarget(const std::filesystem::path& path) {
    std::filesystem::path file = path;
    for (int links = 0;; ++links) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(file, error)))
            return file;
        if (links == kMaxSymbolicLinks)
            throw std::system_error(std::make_error_code(std::errc::too_many_symbolic_link_levels));
        const std::filesystem::path to = std::filesystem::read_symlink(file);
        file = to.is_absolute() ? to : file.parent_path() / to;
    }
}

std::unique_ptr<ByteSink> OpenNewFileSink(const std::filesystem::path& path) {
    return std::make_unique<FileSink>(path, platform::Creation::NewOnly);
}

void ReplaceFile(const std::filesystem::path& requested, std::string_view suffix, const OutputFileFactory& factory,
                 const std::function<void(ByteSink&)>& write, const ReplaceGuard& guard) {
    const std::filesystem::path target = ReplacementTarget(requested);
    const std::filesystem::path folderPath = target.has_parent_path() ? target.parent_path() : ".";
    std::optional<platform::FolderHandle> held;
    const platform::FolderHandle& folder = guard.folder != nullptr ? *guard.folder : held.emplace(folderPath);
    const std::optional<platform::FileTraits> traits = platform::TraitsOf(target);
    // The file is created only when no file of its name exists, and the name is random: two threads
    // or two processes replacing files in one folder at once never write into the same one.
    std::filesystem::path temporary;
    std::unique_ptr<ByteSink> sink;
    ScratchFiles::Entry registered;
    for (int attempt = 0; !sink; ++attempt) {
        const std::filesystem::path name = RandomTag() + std::string(suffix);
        // Registered before it exists: a hard stop in between removes a name nobody holds.
        if (guard.scratch != nullptr)
            registered = guard.scratch->Add(folderPath / name);
        try {
            sink = factory ? factory(folderPath / name) : std::make_unique<FileSink>(folder.CreateNew(name, traits));
        } catch (const std::system_error& e) {
            registered.Release();
            if (e.code() != std::errc::file_exists || attempt >= kTemporaryNameAttempts)
                throw;
            continue;
        }
        temporary = name;
    }
    const auto removeTemporary = [&] {
        folder.Remove(temporary);
        registered.Release();
    };
    try {
        GuardedSink guarded(*sink, guard.stopRequested);
        write(guarded);
        sink->Finish();
        sink.reset();
    } catch (...) {
        sink.reset(); // closed first: an open file cannot be removed everywhere
        removeTemporary();
        throw;
    }
    // A folder that moved away took the temporary file with it, and a rename by name would miss
    // it, or put the new file into whatever stands at the old path now.
    if (!folder.StillInPlace()) {
        removeTemporary();
        throw std::runtime_error("the folder " + platform::Utf8FromPath(folderPath) +
                                 " was moved or replaced while the file was written");
    }
    std::error_code error;
    folder.RenameReplacing(temporary, target.filename(), error);
    if (error) {
        removeTemporary();
        throw std::system_error(error);
    }
    registered.Release();
}

} // namespace vantrel
