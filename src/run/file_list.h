#pragma once

#include "run/frontend.h"
#include "run/run_state.h"
#include "run/status.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

enum class AddOutcome { Added, Ignored, ListFull };

// The open dialog's title wherever a source file is chosen: for the list and for a run without one.
inline constexpr std::string_view kOpenSourceTitle = "Open TQ5600 Family source file";

// Whether the list takes path: its last three characters are exactly "csv" or "xml" (case matters).
bool IsSourceFileName(std::string_view path);

// What one addition of several paths did: the paths listed, and the source names left out because
// the list was full.
struct AddTally {
    std::int32_t added = 0;
    std::int32_t leftOut = 0;
};

// A file to list, and the subfolder of the run's output directory its workbook goes into
// (FileEntry::outputSubfolder): "" for the directory itself.
struct SourceFile {
    std::string path;
    std::string subfolder = {};
};

// Appends each file with IsSourceFileName(path), in order, with its subfolder; anything else is
// ignored silently. Neither existence nor duplicates are checked. Once kMaxListedFiles entries are
// listed, the remaining source names are counted as left out, without a box. The front end hears
// FileListChanged once when anything was added.
AddTally ListSourceFiles(std::span<const SourceFile> files, RunState& state, Frontend& frontend);

// The one error box for an addition that overflowed the list: "Error" CR "N files were left out:
// the list holds at most 100 files." ("1 file was left out: ..."). Nothing when leftOut is 0.
void ShowLeftOutFiles(std::int32_t leftOut, StatusChannel& status);

// ListSourceFiles, then ShowLeftOutFiles: however many paths overflow the list, one box.
AddTally AddSourceFiles(std::span<const std::string> paths, RunState& state, Frontend& frontend, StatusChannel& status);

// AddSourceFiles of path alone: Added, Ignored (not a source name), or ListFull (the box shown).
AddOutcome AddSourceFile(std::string_view path, RunState& state, Frontend& frontend, StatusChannel& status);

// The "Add file" command: the open dialog between hiding and showing the main window, then
// AddSourceFile with the chosen path. A cancel adds nothing.
AddOutcome AddFileByDialog(RunState& state, Frontend& frontend, StatusChannel& status,
                           std::string_view dialogInitialDir);

// Removes the entries at the given line indices (from 0; duplicates and indices outside the list are
// ignored). The others keep their order. Nothing selected: nothing changes and no notification.
void RemoveSelectedFiles(std::span<const int> selectedLines, RunState& state, Frontend& frontend);

// Empties the list.
void ClearFileList(RunState& state, Frontend& frontend);

// The paths of one Windows command-line text, found by the drive-letter rule: the text is cut at
// every ":\"; a piece whose text after its last blank is shorter than five characters ends at that
// blank, the characters after it being the next path's drive; one enclosing pair of double quotes is
// dropped. Blanks inside a path survive when the text after its last blank is five characters or
// longer. Names without a drive letter, a relative or a network name ("run.xml",
// "\\\\server\\share\\a.xml"), are found as words (a word in double quotes keeps its blanks,
// "\"my run.xml\""): before the first drive letter (in the whole text when it has none), and after
// a path once it has reached a name ending in "xml" or "csv" and a blank. Empty text gives none.
std::vector<std::string> SplitCommandLinePaths(std::string_view text);

// Empties the list, then AddSourceFiles with the paths of SplitCommandLinePaths(text).
void ParseCommandLine(std::string_view text, RunState& state, Frontend& frontend, StatusChannel& status);

// The POSIX form: empties the list, then AddSourceFiles with the arguments (each is one path).
void ParseCommandLineArguments(std::span<const std::string> arguments, RunState& state, Frontend& frontend,
                               StatusChannel& status);

} // namespace vantrel
