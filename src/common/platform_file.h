#pragma once

// The few file operations whose system calls differ between Windows and POSIX. On Windows every
// one goes through the wide (UTF-16) API, so that file names outside the ANSI code page work,
// and paths too long for the classic limit take the extended-length form.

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

// The file opened for binary reading; nullptr when it cannot be opened (errno says why).
std::FILE* OpenForReading(const std::filesystem::path& file);

enum class Creation { ReplaceExisting, NewOnly };

// The file opened for binary writing, created or emptied. With Creation::NewOnly the file must
// not exist yet, checked and created in one step (std::errc::file_exists otherwise), so that two
// processes can never take one name. Raises std::system_error with the reason.
std::FILE* OpenForWriting(const std::filesystem::path& file, Creation creation);

// Writes the stream's buffer and makes the system put the file's bytes on the device; false when
// either fails (errno says why).
bool FlushToDevice(std::FILE* stream);

// Renames from to to in one step, replacing a file that is there. On Windows it returns only when
// the rename is on the device (write-through). Elsewhere the folder is not flushed: the file's
// bytes are (FlushToDevice), so a crash leaves the earlier file or the new one, never a part.
void RenameReplacing(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& error);

// The program's arguments after its name as UTF-8: on Windows taken from the UTF-16 command
// line (argv holds them in the ANSI code page), with wildcards expanded (ExpandWildcards),
// elsewhere argv itself (the shell has expanded them).
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// The environment variable's value as UTF-8 (on Windows read in UTF-16: a user folder such as
// C:\Users\Jürgen would come in the ANSI code page otherwise); nothing when it is not set.
std::optional<std::string> EnvironmentVariable(const char* name);

// Makes a console show the program's UTF-8 output as such (a Windows console takes the OEM code
// page otherwise, and names in other scripts would print garbled); nothing elsewhere.
void UseUtf8Console();

#ifdef _WIN32
// Each argument whose last part holds a * or ? (never part of a Windows file name) as the names
// of the files it matches, in name order, with its folder part as written; an argument that
// matches nothing stays as it is, so that the converter names it in its message.
std::vector<std::string> ExpandWildcards(const std::vector<std::string>& arguments);
#endif

} // namespace vantrel::platform
