#pragma once

#include "run/frontend.h"
#include "run/run_state.h"
#include "run/status.h"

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

// Appends path when IsSourceFileName(path); anything else is Ignored silently. With kMaxListedFiles
// entries already listed it shows the error box "Error" and adds nothing. Neither existence nor
// duplicates are checked. The front end hears FileListChanged after an addition.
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
// longer. Paths without a drive letter are not found. Empty text or no ":\" gives none.
std::vector<std::string> SplitCommandLinePaths(std::string_view text);

// Empties the list, then AddSourceFile for each path of SplitCommandLinePaths(text).
void ParseCommandLine(std::string_view text, RunState& state, Frontend& frontend, StatusChannel& status);

// The POSIX form: empties the list, then AddSourceFile for each argument (each is one path).
void ParseCommandLineArguments(std::span<const std::string> arguments, RunState& state, Frontend& frontend,
                               StatusChannel& status);

} // namespace vantrel
