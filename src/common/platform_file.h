#pragma once

// The few file operations whose system calls differ between Windows and POSIX. On Windows every
// one goes through the wide (UTF-16) API, so that file names outside the ANSI code page work,
// and paths too long for the classic limit take the extended-length form.

#include <compare>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace vantrel::platform {

// UTF-8 text as a path and back. A std::filesystem::path built from a plain std::string would be
// read in the ANSI code page on Windows.
std::filesystem::path PathFromUtf8(std::string_view text);
std::string Utf8FromPath(const std::filesystem::path& path);

#ifdef _WIN32
// UTF-8 from and to UTF-16; invalid sequences become U+FFFD.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);
#endif

// path made absolute against the current folder, or path as given when the system cannot make it
// so. On Windows the system's own rule applies (GetFullPathNameW): a network name
// (\\server\share\..., \\?\UNC\...) stays one, and a drive-relative name ("C:run.xml") takes
// that drive's current folder. The MinGW library's std::filesystem::absolute reads
// "\\server\share\dir" as "\server\share\dir" on the current drive, "C:\server\share\dir".
std::filesystem::path AbsolutePath(const std::filesystem::path& path);

// The file opened for binary reading; nullptr when it cannot be opened (errno says why).
std::FILE* OpenForReading(const std::filesystem::path& file);

enum class Creation { ReplaceExisting, NewOnly };

// The file opened for binary writing, created or emptied. With Creation::NewOnly the file must
// not exist yet, checked and created in one step (std::errc::file_exists otherwise), so that two
// processes can never take one name. Raises std::system_error with the reason.
std::FILE* OpenForWriting(const std::filesystem::path& file, Creation creation);

#ifdef _WIN32
// The file opened for binary appending, created when missing, only when it is a file on a disk;
// nullptr otherwise (errno says why).
std::FILE* OpenForAppending(const std::filesystem::path& file);
#endif

// Writes the stream's buffer and makes the system put the file's bytes on the device; false when
// either fails (errno says why).
bool FlushToDevice(std::FILE* stream);

// Renames from to to in one step, replacing a file that is there. On Windows it returns only when
// the rename is on the device (write-through). Elsewhere the folder is not flushed: the file's
// bytes are (FlushToDevice), so a crash leaves the earlier file or the new one, never a part.
void RenameReplacing(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& error);

// What a file that replaces another takes over from it: the permission bits on POSIX (read,
// write and execute for owner, group and others; never set-user-ID and the like), the attributes
// a user sets on Windows (hidden, system, archive, not indexed; read-only is left out, as a
// read-only file could be neither written nor removed again).
struct FileTraits {
    unsigned bits = 0;
};

// The traits of the regular file at file (through symbolic links); nothing when there is none.
std::optional<FileTraits> TraitsOf(const std::filesystem::path& file);

// Which file a path leads to, as the system tells files apart: on POSIX the device and the file's
// number on it, on Windows the volume's serial number and the file's index on the volume. Every
// spelling of one file has the same identity: a name in other capitals on a file system that
// ignores case, a path through a symbolic link or a junction, another hard link.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    auto operator<=>(const FileIdentity&) const = default;
};

// The identity of the file or folder at file (through symbolic links); nothing when there is none
// or the system does not tell.
std::optional<FileIdentity> IdentityOf(const std::filesystem::path& file);

// A folder held while a file is written in it and renamed into place. On POSIX the names are
// looked up in the folder itself, wherever it has been moved meanwhile, so that what was made
// there can always be removed; on Windows the folder cannot be moved or removed while it is held.
// A folder its user may write in but not list (a drop box) is held as any other; one that cannot
// be held at all is still written, by path.
class FolderHandle {
public:
    // Raises std::system_error when the folder cannot be opened (it is missing, or no folder).
    explicit FolderHandle(const std::filesystem::path& folder);
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;
    ~FolderHandle();

    // The new file name in the folder, opened for binary writing; it must not exist yet
    // (std::errc::file_exists otherwise, checked and created in one step). With traits the file
    // has exactly those, whatever the process's file-creation mask says; without, the system's
    // defaults. Raises std::system_error with the reason.
    std::FILE* CreateNew(const std::filesystem::path& name, const std::optional<FileTraits>& traits) const;
    // Gives the file from in the folder the second name to: a hard link, or a copy with from's
    // traits where there can be none (a file system without them, or another user's file). Raises
    // std::system_error with std::errc::file_exists when to is taken, else with the reason.
    void Link(const std::filesystem::path& from, const std::filesystem::path& to) const;
    // Removes the file name from the folder; false when it cannot.
    bool Remove(const std::filesystem::path& name) const noexcept;
    // Whether the folder at the path it was opened by is still this one: not moved away, removed
    // or replaced.
    bool StillInPlace() const;
    // RenameReplacing for two names in the folder.
    void RenameReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                         std::error_code& error) const;

private:
    std::filesystem::path m_path;
#ifdef _WIN32
    void* m_handle = nullptr; // null when the folder could not be held: names then go by path
#else
    int m_descriptor = -1; // -1 when the folder could not be held: names then go by path
    // Where an *at call looks name up: in the folder held, or by path.
    int Folder() const;
    std::filesystem::path At(const std::filesystem::path& name) const;
#endif
};

// The name the system calls are given for path: on Windows the extended-length form of a long
// path, elsewhere the path as it is.
std::filesystem::path::string_type SystemName(const std::filesystem::path& path);

// Removes the file / renames from over to, from any thread or from a signal handler: on POSIX
// these are the async-signal-safe system calls themselves. The names are SystemName() forms.
// false when the system refused.
bool RemoveNow(const std::filesystem::path::value_type* file) noexcept;
bool RenameNow(const std::filesystem::path::value_type* from, const std::filesystem::path::value_type* to) noexcept;

// The program's arguments after its name as UTF-8: on Windows taken from the UTF-16 command
// line (argv holds them in the ANSI code page), with wildcards expanded (ExpandWildcards),
// elsewhere argv itself (the shell has expanded them).
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// The environment variable's value as UTF-8 (on Windows read in UTF-16: a user folder such as
// C:\Users\Jürgen would come in the ANSI code page otherwise); nothing when it is not set.
std::optional<std::string> EnvironmentVariable(const char* name);

#ifdef _WIN32
// Each argument whose last part holds a * or ? (never part of a Windows file name) as the names
// of the files it matches, in name order, with its folder part as written; an argument that
// matches nothing stays as it is, so that the converter names it in its message, and so does "/?".
std::vector<std::string> ExpandWildcards(const std::vector<std::string>& arguments);
#endif

} // namespace vantrel::platform
