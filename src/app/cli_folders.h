#pragma once

#include "app/cli_options.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace vantrel::cli {

// The size and last modification of a file, in the system's own units (nanoseconds on POSIX,
// 100 nanoseconds on Windows): two looks at an unchanged file give equal stamps.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// A measurement file found in a folder.
struct FoundSource {
    std::string path;      // the folder as given, joined with relative (UTF-8)
    std::string relative;  // below the folder given, with the platform's separators
    std::string subfolder; // the folder part of relative, "" for a file directly in the folder
    FileStamp stamp;
};

// Told of a folder below the one given that could not be read; the walk passes it over.
using UnreadableFolder = std::function<void(const std::string& folder, const std::error_code& error)>;

enum class WalkOrder {
    ByName, // depth first, each folder's files and subfolders in name order (NameBefore)
    AsFound // as the system lists them: cheaper, for a caller that orders only what it keeps
};

// The measurement files in folder (names ending in xml or csv, as IsSourceFileName; a link to a
// regular file counts as the file it names), with FolderDepth::WithSubfolders those of every
// subfolder too. Links to folders are not followed, so a walk never loops; other files, and
// anything that is no regular file, are passed over without a word. false when folder itself
// cannot be read (error says why); a subfolder that cannot be read is told to unreadable.
bool FindSources(std::string_view folder, FolderDepth depth, WalkOrder order, std::vector<FoundSource>& found,
                 std::error_code& error, const UnreadableFolder& unreadable = {});

// The stamp of the file path names (following links); nothing when it is no readable regular file.
std::optional<FileStamp> StampOf(std::string_view path);

// Whether the file can be opened for reading now (a writer on Windows may hold it locked).
bool CanBeOpened(std::string_view path);

// Whether a found file comes before another in the order FindSources(WalkOrder::ByName) lists them.
bool InNameOrder(const FoundSource& a, const FoundSource& b);

} // namespace vantrel::cli
