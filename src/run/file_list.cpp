#include "run/file_list.h"

#include "run/path_text.h"

#include <utility>
#include <vector>

namespace vantrel {

namespace {

constexpr std::string_view kListFullText = "Error";
constexpr std::string_view kAddFileFilter = "(*.xml),*.xml,(*.csv),*.csv,All Files (*.*),*.*";

// Each end is tested on its own, so a quote present at just one end is dropped too. The result is
// a view into the caller's text and must not outlive it.
std::string_view StripEnclosingQuotes(std::string_view path) {
    if (path.starts_with('"')) {
        path.remove_prefix(1);
    }
    if (path.ends_with('"')) {
        path.remove_suffix(1);
    }
    return path;
}

// Where the last word of text begins: after its last blank outside double quotes.
std::size_t LastWordStart(std::string_view text) {
    std::size_t start = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') {
            quoted = !quoted;
        } else if (text[i] == ' ' && !quoted) {
            start = i + 1;
        }
    }
    return start;
}

// The length of the part of a path's text up to the first blank outside double quotes that
// follows a name ending in "xml" or "csv" (a closing quote after it allowed); all of it when there
// is no such blank. quoted: the path's text began inside quotes.
std::size_t EndOfSourceName(std::string_view text, bool quoted) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') {
            quoted = !quoted;
        } else if (text[i] == ' ' && !quoted) {
            std::string_view before = text.substr(0, i);
            if (before.ends_with('"')) {
                before.remove_suffix(1);
            }
            if (IsSourceFileName(before)) {
                return i;
            }
        }
    }
    return text.size();
}

// The words of text: blanks outside double quotes separate them; the quotes stay in the words.
std::vector<std::string_view> SplitWords(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t start = std::string_view::npos;
    bool quoted = false;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        if (!end && text[i] == '"') {
            quoted = !quoted;
        }
        if (end || (text[i] == ' ' && !quoted)) {
            if (start != std::string_view::npos) {
                words.push_back(text.substr(start, i - start));
                start = std::string_view::npos;
            }
        } else if (start == std::string_view::npos) {
            start = i;
        }
    }
    return words;
}

} // namespace

bool IsSourceFileName(std::string_view path) {
    return path.ends_with("csv") || path.ends_with("xml");
}

AddTally ListSourceFiles(std::span<const SourceFile> files, RunState& state, Frontend& frontend) {
    AddTally tally;
    for (const SourceFile& file : files) {
        if (!IsSourceFileName(file.path)) {
            continue;
        }
        if (state.FileCount >= kMaxListedFiles) {
            ++tally.leftOut;
            continue;
        }
        state.FileList[static_cast<std::size_t>(state.FileCount)] =
            FileEntry{file.path, std::string(FileNameOf(file.path)), file.subfolder};
        ++state.FileCount;
        ++tally.added;
    }
    if (tally.added > 0) {
        frontend.FileListChanged();
    }
    return tally;
}

void ShowLeftOutFiles(std::int32_t leftOut, StatusChannel& status) {
    if (leftOut <= 0) {
        return;
    }
    // The box of the full list keeps its own first line and says how much of the addition was lost,
    // once, instead of one bare box per file.
    const std::string count = leftOut == 1 ? std::string("1 file was") : std::to_string(leftOut) + " files were";
    status.ShowError(std::string(kListFullText) + "\r" + count + " left out: the list holds at most " +
                     std::to_string(kMaxListedFiles) + " files.");
}

AddTally AddSourceFiles(std::span<const std::string> paths, RunState& state, Frontend& frontend,
                        StatusChannel& status) {
    std::vector<SourceFile> files;
    files.reserve(paths.size());
    for (const std::string& path : paths) {
        files.push_back(SourceFile{path});
    }
    const AddTally tally = ListSourceFiles(files, state, frontend);
    ShowLeftOutFiles(tally.leftOut, status);
    return tally;
}

AddOutcome AddSourceFile(std::string_view path, RunState& state, Frontend& frontend, StatusChannel& status) {
    const std::string one[] = {std::string(path)};
    const AddTally tally = AddSourceFiles(one, state, frontend, status);
    return tally.added > 0 ? AddOutcome::Added : tally.leftOut > 0 ? AddOutcome::ListFull : AddOutcome::Ignored;
}

AddOutcome AddFileByDialog(RunState& state, Frontend& frontend, StatusChannel& status,
                           std::string_view dialogInitialDir) {
    frontend.HideMainWindow();
    const std::string chosen = frontend.GetOpenFilename(kAddFileFilter, 1, kOpenSourceTitle, dialogInitialDir);
    frontend.ShowMainWindow();
    if (chosen.empty()) {
        return AddOutcome::Ignored;
    }
    return AddSourceFile(chosen, state, frontend, status);
}

void RemoveSelectedFiles(std::span<const int> selectedLines, RunState& state, Frontend& frontend) {
    const auto count = static_cast<std::size_t>(state.FileCount);
    std::vector<bool> selected(count, false);
    bool any = false;
    for (const int line : selectedLines) {
        if (line >= 0 && static_cast<std::size_t>(line) < count) {
            selected[static_cast<std::size_t>(line)] = true;
            any = true;
        }
    }
    if (!any) {
        return;
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!selected[i]) {
            // Avoids moving an entry onto itself while nothing before it has been removed.
            if (kept != i) {
                state.FileList[kept] = std::move(state.FileList[i]);
            }
            ++kept;
        }
    }
    for (std::size_t i = kept; i < count; ++i) {
        state.FileList[i] = FileEntry{};
    }
    state.FileCount = static_cast<std::int32_t>(kept);
    frontend.FileListChanged();
}

void ClearFileList(RunState& state, Frontend& frontend) {
    for (std::int32_t i = 0; i < state.FileCount; ++i) {
        state.FileList[static_cast<std::size_t>(i)] = FileEntry{};
    }
    state.FileCount = 0;
    frontend.FileListChanged();
}

std::vector<std::string> SplitCommandLinePaths(std::string_view text) {
    constexpr std::string_view kDriveMark = ":\\";
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t mark = text.find(kDriveMark, start);
        if (mark == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, mark - start));
        start = mark + kDriveMark.size();
    }

    std::vector<std::string> paths;
    // Names without a drive letter, as a shortcut, a script or a network folder gives them: one per
    // word, a word in double quotes keeping its blanks.
    const auto addNames = [&paths](std::string_view names) {
        for (const std::string_view word : SplitWords(names)) {
            paths.emplace_back(StripEnclosingQuotes(word));
        }
    };
    // Before the first drive (all of the text when it has none) stand such names; the last word
    // there is the first path's drive.
    std::string_view prefix;
    if (pieces.size() == 1) {
        addNames(pieces.front());
    } else {
        const std::size_t drive = LastWordStart(pieces.front());
        addNames(pieces.front().substr(0, drive));
        prefix = pieces.front().substr(drive);
    }
    for (std::size_t k = 1; k < pieces.size(); ++k) {
        const std::string_view next = pieces[k];
        const std::size_t blank = next.rfind(' ');
        // The text after the last blank is the next path's drive when it is short; a longer tail is
        // taken as part of this path (a file name with a blank in it).
        const std::size_t tailLength = blank == std::string_view::npos ? next.size() : next.size() - blank - 1;
        const bool endsAtBlank = blank != std::string_view::npos && tailLength < 5;
        const std::string_view rest = endsAtBlank ? next.substr(0, blank) : next;
        // A path that has reached a name the list takes ends at the blank after it: what follows,
        // up to the next drive, are names without a drive letter ("C:\\m\\a.xml b.xml").
        const std::size_t end = EndOfSourceName(rest, prefix.starts_with('"'));
        std::string path = std::string(prefix) + std::string(kDriveMark) + std::string(rest.substr(0, end));
        paths.emplace_back(StripEnclosingQuotes(path));
        if (end < rest.size()) {
            addNames(rest.substr(end));
        }
        prefix = next.substr(next.size() - tailLength);
    }
    return paths;
}

void ParseCommandLine(std::string_view text, RunState& state, Frontend& frontend, StatusChannel& status) {
    ClearFileList(state, frontend);
    AddSourceFiles(SplitCommandLinePaths(text), state, frontend, status);
}

void ParseCommandLineArguments(std::span<const std::string> arguments, RunState& state, Frontend& frontend,
                               StatusChannel& status) {
    ClearFileList(state, frontend);
    AddSourceFiles(arguments, state, frontend, status);
}

} // namespace vantrel
