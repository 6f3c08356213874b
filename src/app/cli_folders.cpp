#include "app/cli_folders.h"

#include "common/platform_file.h"
#include "common/windows_api.h"
#include "run/file_list.h"
#include "run/path_text.h"

#include <algorithm>
#include <cerrno>

#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace vantrel::cli {

namespace {

enum class EntryKind { File, Folder };

// One entry of a folder that a walk keeps: a measurement file, or a subfolder to go into.
struct Entry {
    std::string name;
    EntryKind kind = EntryKind::File;
    FileStamp stamp;
};

#ifdef _WIN32

std::int64_t Ticks(const FILETIME& time) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

// The stamp of the file a link names: the directory entry has the link's own.
std::optional<FileStamp> StampThroughLink(const std::wstring& path) {
    const HANDLE handle =
        CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    const bool got = GetFileInformationByHandle(handle, &info) != 0;
    CloseHandle(handle);
    if (!got || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::nullopt;
    return FileStamp{(static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow,
                     Ticks(info.ftLastWriteTime)};
}

// One look at the folder through the wide API: the listing itself carries each file's size and
// time, so that an idle watch costs one call per batch of entries and nothing per file.
bool ListFolder(const std::filesystem::path& folder, FolderDepth depth, std::vector<Entry>& entries,
                std::error_code& error) {
    // Long paths in the extended-length form, as everywhere else: a deep tree is walked whole.
    const std::wstring pattern = platform::SystemName(folder / L"*");
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                                           FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        // An empty folder that is readable still lists "." and "..": this is a failure.
        error = std::error_code(code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? ENOENT : EACCES,
                                std::generic_category());
        return false;
    }
    do {
        const std::wstring_view name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        const bool reparse = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            // A junction or a link to a folder is not followed.
            if (depth == FolderDepth::WithSubfolders && !reparse)
                entries.push_back(Entry{platform::Utf8FromWide(name), EntryKind::Folder, {}});
            continue;
        }
        std::string utf8 = platform::Utf8FromWide(name);
        if (!IsSourceFileName(utf8))
            continue;
        std::optional<FileStamp> stamp = FileStamp{
            (static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow, Ticks(found.ftLastWriteTime)};
        if (reparse)
            stamp = StampThroughLink(platform::SystemName(folder / name));
        if (stamp)
            entries.push_back(Entry{std::move(utf8), EntryKind::File, *stamp});
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return true;
}

#else

std::int64_t Ticks(const struct stat& status) {
    return static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
}

// One look at the folder: the entry's type comes with the listing, so only the files whose names
// are measurement files cost a call of their own.
bool ListFolder(const std::filesystem::path& folder, FolderDepth depth, std::vector<Entry>& entries,
                std::error_code& error) {
    DIR* const dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        error = std::error_code(errno, std::generic_category());
        return false;
    }
    const int descriptor = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const bool wanted = IsSourceFileName(name);
        struct stat status {};
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN && (wanted || depth == FolderDepth::WithSubfolders)) {
            if (::fstatat(descriptor, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            type = S_ISDIR(status.st_mode) ? DT_DIR : S_ISLNK(status.st_mode) ? DT_LNK : DT_REG;
        }
        if (type == DT_DIR) {
            if (depth == FolderDepth::WithSubfolders)
                entries.push_back(Entry{std::string(name), EntryKind::Folder, {}});
            continue;
        }
        if (!wanted || (type != DT_REG && type != DT_LNK))
            continue;
        // A link is followed to what it names; a link to a folder counts as none of its files.
        if (::fstatat(descriptor, entry->d_name, &status, 0) != 0 || !S_ISREG(status.st_mode))
            continue;
        entries.push_back(Entry{std::string(name), EntryKind::File,
                                FileStamp{static_cast<std::uint64_t>(status.st_size), Ticks(status)}});
    }
    ::closedir(dir);
    return true;
}

#endif

struct Walk {
    FolderDepth depth;
    WalkOrder order;
    std::vector<FoundSource>& found;
    const UnreadableFolder& unreadable;

    // relative: the folder below the root, "" or ending in a separator.
    bool Into(const std::string& rootPrefix, const std::string& relative, std::error_code& error) {
        std::vector<Entry> entries;
        if (!ListFolder(PathFromUtf8(rootPrefix + relative), depth, entries, error))
            return false;
        if (order == WalkOrder::ByName)
            std::sort(entries.begin(), entries.end(),
                      [](const Entry& a, const Entry& b) { return NameBefore(a.name, b.name); });
        const std::string subfolder =
            relative.empty() ? std::string() : relative.substr(0, relative.size() - 1); // without its separator
        for (Entry& entry : entries) {
            if (entry.kind == EntryKind::File) {
                std::string inFolder = relative + entry.name;
                found.push_back(FoundSource{rootPrefix + inFolder, std::move(inFolder), subfolder, entry.stamp});
                continue;
            }
            const std::string below = relative + entry.name + kPathSeparator;
            std::error_code belowError;
            if (!Into(rootPrefix, below, belowError) && unreadable)
                unreadable(rootPrefix + relative + entry.name, belowError);
        }
        return true;
    }
};

} // namespace

bool FindSources(std::string_view folder, FolderDepth depth, WalkOrder order, std::vector<FoundSource>& found,
                 std::error_code& error, const UnreadableFolder& unreadable) {
    error.clear();
    Walk walk{depth, order, found, unreadable};
    return walk.Into(WithTrailingSeparator(folder), std::string(), error);
}

std::optional<FileStamp> StampOf(std::string_view path) {
#ifdef _WIN32
    return StampThroughLink(platform::SystemName(PathFromUtf8(path)));
#else
    struct stat status {};
    if (::stat(PathFromUtf8(path).c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return FileStamp{static_cast<std::uint64_t>(status.st_size), Ticks(status)};
#endif
}

bool CanBeOpened(std::string_view path) {
    std::FILE* const file = platform::OpenForReading(PathFromUtf8(path));
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

bool InNameOrder(const FoundSource& a, const FoundSource& b) {
    // Part by part: a folder's files and subfolders interleave by name, as the walk visits them.
    std::string_view left = a.relative;
    std::string_view right = b.relative;
    for (;;) {
        const std::size_t leftEnd = std::min(left.find(kPathSeparator), left.size());
        const std::size_t rightEnd = std::min(right.find(kPathSeparator), right.size());
        if (left.substr(0, leftEnd) != right.substr(0, rightEnd))
            return NameBefore(left.substr(0, leftEnd), right.substr(0, rightEnd));
        if (leftEnd == left.size() || rightEnd == right.size())
            return leftEnd == left.size() && rightEnd != right.size();
        left.remove_prefix(leftEnd + 1);
        right.remove_prefix(rightEnd + 1);
    }
}

} // namespace vantrel::cli
