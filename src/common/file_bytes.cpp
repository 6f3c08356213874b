#include "common/file_bytes.h"

#include "common/platform_file.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <system_error>
#include <utility>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vantrel {

namespace {

std::string TooLarge(std::uintmax_t size, std::uintmax_t limit) {
    return "is too large: " + std::to_string(size) + " bytes, the limit is " + std::to_string(limit) + " bytes";
}

using Refusal = RegularFileBytes::Refusal;

RegularFileBytes Problem(std::string problem, Refusal refusal) {
    return RegularFileBytes{std::nullopt, std::move(problem), refusal};
}

RegularFileBytes CannotOpen(const std::error_code& error) {
    return Problem("cannot be opened: " + error.message(), Refusal::CannotOpen);
}

RegularFileBytes CannotOpen(int error) {
    return CannotOpen(std::error_code(error, std::generic_category()));
}

// The problem of a file that is no regular one, given what it is (nullptr: something else).
std::string NotAFile(const char* kind) {
    return kind == nullptr ? "is not a regular file" : "is " + std::string(kind) + ", not a file";
}

#ifndef _WIN32
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "a directory";
    if (S_ISFIFO(mode))
        return "a FIFO (named pipe)";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return nullptr;
}

// The file opened with flags (created with 0666 less the mask, given O_CREAT) when it is a
// regular file, or why not. The open never waits, so that a FIFO is refused at once instead of
// waiting for its other end, and the kind is told by the descriptor itself, which a symbolic link
// cannot change between a check and the use; the descriptor blocks again for what follows.
class RegularFile {
public:
    RegularFile(const std::filesystem::path& file, int flags)
        : m_fd(::open(file.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666)) {
        if (m_fd < 0) {
            // A FIFO without a reader, a socket, a device without a driver ("No such device or
            // address") and, for writing, a folder refuse the open itself: what they are tells
            // the user more.
            const int error = errno;
            struct stat info {};
            if (::stat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
                m_refused = Problem(NotAFile(KindOf(info.st_mode)), Refusal::NotRegular);
            else
                m_refused = CannotOpen(error);
            return;
        }
        m_refused = Examine();
        if (m_refused.refusal != Refusal::None)
            ::close(std::exchange(m_fd, -1));
    }
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile() {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // -1 when the file was refused.
    int Descriptor() const { return m_fd; }
    // Its size when it was opened.
    std::uintmax_t Size() const { return m_size; }
    // Why it was refused: no bytes, a problem and its refusal (Refusal::None when it was not).
    const RegularFileBytes& Refused() const { return m_refused; }

private:
    RegularFileBytes Examine() {
        struct stat info {};
        if (::fstat(m_fd, &info) != 0)
            return CannotOpen(errno);
        if (!S_ISREG(info.st_mode))
            return Problem(NotAFile(KindOf(info.st_mode)), Refusal::NotRegular);
        m_size = static_cast<std::uintmax_t>(info.st_size);
        const int status = ::fcntl(m_fd, F_GETFL);
        if (status < 0 || ::fcntl(m_fd, F_SETFL, status & ~O_NONBLOCK) != 0)
            return CannotOpen(errno);
        return {};
    }

    int m_fd;
    std::uintmax_t m_size = 0;
    RegularFileBytes m_refused;
};
#else
const char* KindOf(std::filesystem::file_type type) {
    switch (type) {
    case std::filesystem::file_type::directory:
        return "a directory";
    case std::filesystem::file_type::fifo:
        return "a FIFO (named pipe)";
    case std::filesystem::file_type::character:
        return "a character device";
    case std::filesystem::file_type::block:
        return "a block device";
    case std::filesystem::file_type::socket:
        return "a socket";
    default:
        return nullptr;
    }
}

// The device a name stands for in any folder and with any extension ("CON.xml", "aux.csv"), in
// capitals; "" for the name of a file.
std::string DeviceNameOf(const std::filesystem::path& file) {
    const std::wstring name = file.filename().wstring();
    std::wstring stem = name.substr(0, name.find(L'.'));
    while (!stem.empty() && stem.back() == L' ')
        stem.pop_back();
    std::string upper;
    for (const wchar_t c : stem) {
        if (c > 0x7f)
            return "";
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL")
        return upper;
    const bool numbered = upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
                          upper[3] >= '1' && upper[3] <= '9';
    return numbered ? upper : "";
}

// Why file is no regular file, "" when it may be one: a device name, or something else there. A
// file that is missing or cannot be examined passes: opening it says why.
std::string NotRegularProblem(const std::filesystem::path& file) {
    if (const std::string device = DeviceNameOf(file); !device.empty())
        return "is the Windows device " + device + ", not a file";
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (!error && status.type() != std::filesystem::file_type::regular)
        return NotAFile(KindOf(status.type()));
    return {};
}
#endif

} // namespace

#ifndef _WIN32
RegularFileBytes ReadRegularFile(const std::filesystem::path& file, std::uintmax_t limit) {
    const RegularFile opened(file, O_RDONLY);
    const int fd = opened.Descriptor();
    if (fd < 0)
        return opened.Refused();
    const std::uintmax_t size = opened.Size();
    if (size > limit)
        return Problem(TooLarge(size, limit), Refusal::TooLarge);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::size_t got = 0;
    // Whatever comes after the length the file told (it grew meanwhile) is read on, up to one byte
    // beyond the limit, so that a growing file is noticed.
    std::array<char, 65536> chunk{};
    for (;;) {
        const bool inPlace = got < bytes.size();
        char* into = inPlace ? bytes.data() + got : chunk.data();
        const std::size_t room = inPlace ? bytes.size() - got : chunk.size();
        const ssize_t n = ::read(fd, into, room);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return CannotOpen(errno);
        }
        if (n == 0)
            break;
        if (!inPlace)
            bytes.append(chunk.data(), static_cast<std::size_t>(n));
        got += static_cast<std::size_t>(n);
        if (got > limit)
            return Problem(TooLarge(got, limit), Refusal::TooLarge);
    }
    bytes.resize(got);
    return RegularFileBytes{std::move(bytes), {}};
}
#else
RegularFileBytes ReadRegularFile(const std::filesystem::path& file, std::uintmax_t limit) {
    if (std::string problem = NotRegularProblem(file); !problem.empty())
        return Problem(std::move(problem), Refusal::NotRegular);
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error)
        return CannotOpen(error);
    if (size > limit)
        return Problem(TooLarge(size, limit), Refusal::TooLarge);
    std::optional<std::string> bytes = ReadFileBytes(file);
    if (!bytes)
        return CannotOpen(EIO);
    if (bytes->size() > limit)
        return Problem(TooLarge(bytes->size(), limit), Refusal::TooLarge);
    return RegularFileBytes{std::move(bytes), {}};
}
#endif

std::optional<std::string> ReadFileBytes(const std::filesystem::path& file) {
    std::FILE* stream = platform::OpenForReading(file);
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

#ifndef _WIN32
std::string AppendToRegularFile(const std::filesystem::path& file, std::string_view bytes) {
    const RegularFile opened(file, O_WRONLY | O_APPEND | O_CREAT);
    const int fd = opened.Descriptor();
    if (fd < 0)
        return opened.Refused().problem;
    for (std::size_t written = 0; written < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return "cannot be written: " + std::error_code(n < 0 ? errno : EIO, std::generic_category()).message();
        written += static_cast<std::size_t>(n);
    }
    return {};
}
#else
std::string AppendToRegularFile(const std::filesystem::path& file, std::string_view bytes) {
    if (std::string problem = NotRegularProblem(file); !problem.empty())
        return problem;
    std::FILE* stream = platform::OpenForAppending(file);
    if (stream == nullptr)
        return "cannot be opened: " + std::error_code(errno, std::generic_category()).message();
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
    const int writeError = errno;
    const bool closed = std::fclose(stream) == 0;
    if (!written || !closed)
        return "cannot be written: " +
               std::error_code(!written ? writeError : errno, std::generic_category()).message();
    return {};
}
#endif

} // namespace vantrel
