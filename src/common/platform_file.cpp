#include "common/platform_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#ifdef _WIN32
#include "common/windows_api.h"

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vantrel::platform {

std::filesystem::path PathFromUtf8(std::string_view text) {
    // The char8_t element type tells the path constructor that the bytes are UTF-8; the copy
    // changes the type, not the bytes.
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

#ifdef _WIN32

std::wstring WideFromUtf8(std::string_view text) {
    // The system call treats a length of zero as an error, so empty text is answered here.
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    // The first call has no buffer and only measures. As the input size is explicit, no terminator
    // is counted: the two bytes of "é" give a length of 1.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    // Measured, then converted, as in WideFromUtf8; here the one unit of "é" gives a length of 2.
    // The last two arguments must be null for CP_UTF8.
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

namespace {

// The system's full name of path (GetFullPathNameW); "" when it has none.
std::wstring FullPathName(const std::wstring& path) {
    const DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return {};
    std::wstring full(length, L'\0');
    const DWORD written = GetFullPathNameW(path.c_str(), length, full.data(), nullptr);
    if (written == 0 || written >= length)
        return {};
    full.resize(written);
    return full;
}

// Beyond MAX_PATH the classic API refuses a name unless it is given in the extended-length form,
// which must be absolute and takes no "/", "." or "..": the full name from the system, prefixed.
std::wstring SystemPath(const std::filesystem::path& path) {
    const std::wstring& native = path.native();
    if (native.size() < MAX_PATH - 12 || native.starts_with(L"\\\\?\\"))
        return native;
    const std::wstring full = FullPathName(native);
    if (full.empty())
        return native;
    if (full.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

// The errno value of a Windows error, for the reasons that the callers tell apart or show; the
// messages are then the same as on the other systems.
int ErrnoFromWindows(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return ENOENT;
    case ERROR_FILE_EXISTS:
    // EEXIST is what lets a caller of OpenForWriting recognise a taken name as
    // std::errc::file_exists.
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
        return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
        return EINVAL;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    default:
        return EIO;
    }
}

// A file being written may be read, and removed: a hard stop removes the files of the workers
// still writing them (the name goes once the handles close, as the process ends).
constexpr DWORD kWrittenFileSharing = FILE_SHARE_READ | FILE_SHARE_DELETE;

std::error_code LastError() {
    // The generic category makes the code comparable with std::errc values. It must be called
    // before another system call replaces the thread's last error.
    return {ErrnoFromWindows(GetLastError()), std::generic_category()};
}

// The handle as a C stream, or nullptr with errno set (the handle closed). Only a file on a disk
// is taken: a device name (CON, NUL, COM1, ...) opens the device, whatever the folder or the
// extension, and a workbook written there would be lost while the run reports it saved.
std::FILE* StreamOf(HANDLE handle, int flags, const char* mode) {
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        errno = EINVAL;
        return nullptr;
    }
    // On success the descriptor owns the handle, so later failures close the descriptor and not
    // the handle. _O_BINARY keeps line ends from being translated.
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
    if (descriptor == -1) {
        CloseHandle(handle);
        errno = EMFILE;
        return nullptr;
    }
    std::FILE* stream = _fdopen(descriptor, mode);
    if (stream == nullptr) {
        // _close may change errno, so the reason for the failed _fdopen is kept across it.
        const int error = errno;
        _close(descriptor);
        errno = error;
    }
    return stream;
}

// How a file is opened: what CreateFileW is asked for, then what the C runtime is told of it.
struct Opening {
    DWORD access;
    DWORD sharing;
    DWORD creation;
    DWORD attributes;
    int flags;        // for _open_osfhandle
    const char* mode; // for _fdopen
};

// The file opened so as a C stream (StreamOf), or nullptr with errno set.
std::FILE* OpenStream(const std::filesystem::path& file, const Opening& opening) {
    const HANDLE handle = CreateFileW(SystemPath(file).c_str(), opening.access, opening.sharing, nullptr,
                                      opening.creation, opening.attributes, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = ErrnoFromWindows(GetLastError());
        return nullptr;
    }
    return StreamOf(handle, opening.flags, opening.mode);
}

// A stream for writing, or std::system_error with the reason.
std::FILE* OpenStreamForWriting(const std::filesystem::path& file, DWORD creation, DWORD attributes) {
    std::FILE* stream = OpenStream(file, {GENERIC_WRITE, kWrittenFileSharing, creation, attributes, _O_WRONLY, "wb"});
    if (stream == nullptr)
        throw std::system_error(errno, std::generic_category());
    return stream;
}

} // namespace

std::filesystem::path AbsolutePath(const std::filesystem::path& path) {
    if (path.empty())
        return path;
    const std::wstring full = FullPathName(path.native());
    return full.empty() ? path : std::filesystem::path(full);
}

std::FILE* OpenForReading(const std::filesystem::path& file) {
    return OpenStream(file, {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                             _O_RDONLY, "rb"});
}

std::FILE* OpenForWriting(const std::filesystem::path& file, Creation creation) {
    // The C runtime's fopen has no exclusive mode here ("x" is ignored): CREATE_NEW is the check
    // and the creation in one system call.
    return OpenStreamForWriting(file, creation == Creation::NewOnly ? CREATE_NEW : CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL);
}

std::FILE* OpenForAppending(const std::filesystem::path& file) {
    return OpenStream(file, {FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                             _O_WRONLY | _O_APPEND, "ab"});
}

bool FlushToDevice(std::FILE* stream) {
    // The order matters: the C buffer must reach the system before the system can put it on the
    // device. If the first step fails, the second is skipped and errno keeps the first reason.
    return std::fflush(stream) == 0 && _commit(_fileno(stream)) == 0;
}

void RenameReplacing(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& error) {
    error.clear();
    // Copying is not among the flags, so a move to another volume fails with EXDEV instead of
    // becoming a copy that could stop halfway.
    if (!MoveFileExW(SystemPath(from).c_str(), SystemPath(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = LastError();
}

std::optional<FileTraits> TraitsOf(const std::filesystem::path& file) {
    const DWORD attributes = GetFileAttributesW(SystemPath(file).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::nullopt;
    constexpr DWORD kKept =
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    return FileTraits{static_cast<unsigned>(attributes & kKept)};
}

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& file) {
    // Opened for no access at all, which a file that cannot be read allows too; a folder needs
    // backup semantics to be opened.
    const HANDLE handle =
        CreateFileW(SystemPath(file).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(handle, &info) != 0;
    CloseHandle(handle);
    // Some network and FAT-backed shares give every file the index 0: that tells no file apart.
    if (!known || (info.nFileIndexHigh == 0 && info.nFileIndexLow == 0))
        return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber,
                        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

FolderHandle::FolderHandle(const std::filesystem::path& folder) : m_path(folder) {
    // Shared for reading and writing but not for deleting: while it is open, nobody can rename
    // or remove the folder. A folder that cannot be held so (another program holds it for
    // deleting) is still written, by path.
    const HANDLE handle = CreateFileW(SystemPath(folder).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        m_handle = handle;
        return;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED)
        throw std::system_error(ErrnoFromWindows(error), std::generic_category());
}

FolderHandle::~FolderHandle() {
    if (m_handle != nullptr)
        CloseHandle(m_handle);
}

std::FILE* FolderHandle::CreateNew(const std::filesystem::path& name, const std::optional<FileTraits>& traits) const {
    const DWORD attributes = traits && traits->bits != 0 ? traits->bits : FILE_ATTRIBUTE_NORMAL;
    return OpenStreamForWriting(m_path / name, CREATE_NEW, attributes);
}

void FolderHandle::Link(const std::filesystem::path& from, const std::filesystem::path& to) const {
    const std::wstring existing = SystemPath(m_path / from);
    const std::wstring name = SystemPath(m_path / to);
    if (CreateHardLinkW(name.c_str(), existing.c_str(), nullptr))
        return;
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
        throw std::system_error(EEXIST, std::generic_category());
    if (!CopyFileW(existing.c_str(), name.c_str(), TRUE))
        throw std::system_error(LastError());
}

bool FolderHandle::Remove(const std::filesystem::path& name) const noexcept {
    return DeleteFileW(SystemPath(m_path / name).c_str()) != 0;
}

bool FolderHandle::StillInPlace() const {
    // A held folder cannot move on Windows; Wine lets it all the same, and then the folder at the
    // path is another one, where the rename must not put the file. One that could not be held is
    // taken at its word.
    if (m_handle == nullptr)
        return true;
    const HANDLE there =
        CreateFileW(SystemPath(m_path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (there == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION heldInfo{};
    BY_HANDLE_FILE_INFORMATION thereInfo{};
    const bool same =
        GetFileInformationByHandle(m_handle, &heldInfo) && GetFileInformationByHandle(there, &thereInfo) &&
        heldInfo.dwVolumeSerialNumber == thereInfo.dwVolumeSerialNumber &&
        heldInfo.nFileIndexHigh == thereInfo.nFileIndexHigh && heldInfo.nFileIndexLow == thereInfo.nFileIndexLow;
    CloseHandle(there);
    return same;
}

void FolderHandle::RenameReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                                   std::error_code& error) const {
    platform::RenameReplacing(m_path / from, m_path / to, error);
}

std::filesystem::path::string_type SystemName(const std::filesystem::path& path) {
    return SystemPath(path);
}

bool RemoveNow(const std::filesystem::path::value_type* file) noexcept {
    return DeleteFileW(file) != 0;
}

bool RenameNow(const std::filesystem::path::value_type* from, const std::filesystem::path::value_type* to) noexcept {
    return MoveFileExW(from, to, MOVEFILE_REPLACE_EXISTING) != 0;
}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    // With argc 0 both ends of the range are argv, which gives an empty list.
    if (words == nullptr)
        return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(Utf8FromWide(words[i]));
    // The words and their pointer array are one block, freed once after the texts have been
    // converted.
    LocalFree(words);
    // The Windows shells hand patterns over as typed.
    return ExpandWildcards(arguments);
}

std::optional<std::string> EnvironmentVariable(const char* name) {
    const wchar_t* value = _wgetenv(WideFromUtf8(name).c_str());
    if (value == nullptr)
        return std::nullopt;
    return Utf8FromWide(value);
}

std::vector<std::string> ExpandWildcards(const std::vector<std::string>& arguments) {
    std::vector<std::string> expanded;
    for (const std::string& argument : arguments) {
        const std::size_t nameStart = argument.find_last_of("\\/:") + 1; // 0 when there is none
        // "/?" asks for the usage, as Windows programs take it: it names no files.
        if (argument == "/?" || argument.find_first_of("*?", nameStart) == std::string::npos) {
            expanded.push_back(argument);
            continue;
        }
        std::vector<std::string> matches;
        WIN32_FIND_DATAW found;
        const HANDLE search = FindFirstFileW(WideFromUtf8(argument).c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                    matches.push_back(argument.substr(0, nameStart) + Utf8FromWide(found.cFileName));
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
        std::sort(matches.begin(), matches.end());
        if (matches.empty())
            expanded.push_back(argument);
        expanded.insert(expanded.end(), matches.begin(), matches.end());
    }
    return expanded;
}

#else

std::filesystem::path AbsolutePath(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute;
}

std::FILE* OpenForReading(const std::filesystem::path& file) {
    return std::fopen(file.c_str(), "rb");
}

std::FILE* OpenForWriting(const std::filesystem::path& file, Creation creation) {
    // The "x" makes fopen fail with EEXIST when the name is taken, as CREATE_NEW does on Windows.
    std::FILE* stream = std::fopen(file.c_str(), creation == Creation::NewOnly ? "wbx" : "wb");
    if (stream == nullptr)
        throw std::system_error(errno, std::generic_category());
    return stream;
}

bool FlushToDevice(std::FILE* stream) {
    return std::fflush(stream) == 0 && ::fsync(fileno(stream)) == 0;
}

void RenameReplacing(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& error) {
    // This overload reports failure through error and clears it on success, matching the Windows
    // body.
    std::filesystem::rename(from, to, error);
}

std::optional<FileTraits> TraitsOf(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return FileTraits{static_cast<unsigned>(info.st_mode & 0777)};
}

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

FolderHandle::FolderHandle(const std::filesystem::path& folder) : m_path(folder) {
    // Opened only to look names up in: a folder that may be written but not listed serves as well
    // as any. Where the system has no such opening (O_PATH), one that cannot be read is still
    // written, by path, as on Windows.
#ifdef O_PATH
    constexpr int kFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
    constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif
    m_descriptor = ::open(folder.c_str(), kFlags);
    if (m_descriptor < 0 && errno != EACCES)
        throw std::system_error(errno, std::generic_category());
}

FolderHandle::~FolderHandle() {
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

int FolderHandle::Folder() const {
    return m_descriptor >= 0 ? m_descriptor : AT_FDCWD;
}

std::filesystem::path FolderHandle::At(const std::filesystem::path& name) const {
    return m_descriptor >= 0 ? name : m_path / name;
}

std::FILE* FolderHandle::CreateNew(const std::filesystem::path& name, const std::optional<FileTraits>& traits) const {
    // Created with no more than the bits it is to have, then given exactly those: the mask may
    // only have taken some away, so the file is never open to more users than it will be.
    const mode_t mode = traits ? static_cast<mode_t>(traits->bits) : 0666;
    const int descriptor = ::openat(Folder(), At(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (descriptor < 0)
        throw std::system_error(errno, std::generic_category());
    // A file system without permission bits (FAT) keeps what it can.
    if (traits)
        static_cast<void>(::fchmod(descriptor, mode));
    std::FILE* stream = ::fdopen(descriptor, "wb");
    if (stream == nullptr) {
        const int error = errno;
        ::close(descriptor);
        ::unlinkat(Folder(), At(name).c_str(), 0);
        throw std::system_error(error, std::generic_category());
    }
    return stream;
}

void FolderHandle::Link(const std::filesystem::path& from, const std::filesystem::path& to) const {
    if (::linkat(Folder(), At(from).c_str(), Folder(), At(to).c_str(), 0) == 0)
        return;
    if (errno == EEXIST)
        throw std::system_error(errno, std::generic_category());
    const int in = ::openat(Folder(), At(from).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0)
        throw std::system_error(errno, std::generic_category());
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{in};
    struct stat info {};
    if (::fstat(in, &info) != 0)
        throw std::system_error(errno, std::generic_category());
    std::FILE* out = CreateNew(to, FileTraits{static_cast<unsigned>(info.st_mode & 0777)});
    char buffer[65536];
    int error = 0;
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            error = errno;
        if (got <= 0)
            break;
        if (std::fwrite(buffer, 1, static_cast<std::size_t>(got), out) != static_cast<std::size_t>(got)) {
            error = errno != 0 ? errno : EIO;
            break;
        }
    }
    if (std::fclose(out) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        Remove(to);
        throw std::system_error(error, std::generic_category());
    }
}

bool FolderHandle::Remove(const std::filesystem::path& name) const noexcept {
    return ::unlinkat(Folder(), At(name).c_str(), 0) == 0;
}

bool FolderHandle::StillInPlace() const {
    // One that could not be held is taken at its word.
    if (m_descriptor < 0)
        return true;
    struct stat held {};
    struct stat there {};
    return ::fstat(m_descriptor, &held) == 0 && ::stat(m_path.c_str(), &there) == 0 && held.st_dev == there.st_dev &&
           held.st_ino == there.st_ino;
}

void FolderHandle::RenameReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                                   std::error_code& error) const {
    error.clear();
    if (::renameat(Folder(), At(from).c_str(), Folder(), At(to).c_str()) != 0)
        error = std::error_code(errno, std::generic_category());
}

std::filesystem::path::string_type SystemName(const std::filesystem::path& path) {
    return path.native();
}

bool RemoveNow(const std::filesystem::path::value_type* file) noexcept {
    return ::unlink(file) == 0;
}

bool RenameNow(const std::filesystem::path::value_type* from, const std::filesystem::path::value_type* to) noexcept {
    return ::rename(from, to) == 0;
}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::optional<std::string> EnvironmentVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr)
        return std::nullopt;
    // The text is copied because a later change to the environment may overwrite the storage
    // behind value. A variable set to empty text gives an empty string, not nothing.
    return std::string(value);
}

#endif

} // namespace vantrel::platform
