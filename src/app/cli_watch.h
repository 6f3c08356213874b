#pragma once

#include "app/cli_folders.h"
#include "app/cli_frontend.h"
#include "app/cli_options.h"
#include "run/batch_mode.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace vantrel {
class ConversionRun;
} // namespace vantrel

namespace vantrel::cli {

// What a watched folder holds, look by look: the measurement files that have become complete and
// are still to be dealt with. It keeps one record per file; files that went away are forgotten.
class FolderWatch {
public:
    FolderWatch(std::string folder, FolderDepth depth);

    // A file found complete at this look.
    struct Ready {
        FoundSource file;
        // This watch dealt with the file before, at another stamp: it has changed since.
        bool changedSinceDealtWith = false;
    };

    // One look at the folder (FindSources). Ready, in name order: every file that is complete
    // (its stamp is the one the last look saw, so it did not change over one interval, and it can
    // be opened for reading) and has not been dealt with at that stamp. A file new at this look,
    // or changed since the last one, is left for the next. false when the folder itself cannot be
    // read (error says why): nothing is ready and the records stay as they were.
    bool Look(std::vector<Ready>& ready, std::error_code& error, const UnreadableFolder& unreadable = {});

    // The file has been dealt with at the stamp it was found with (converted, failed, skipped or
    // found up to date): it is not ready again until its stamp changes.
    void DealtWith(const FoundSource& file);

    // The files on record.
    std::size_t Count() const { return m_files.size(); }

private:
    struct Known {
        FileStamp seen;
        std::optional<FileStamp> dealtWith;
        std::uint64_t look = 0; // the last look that found the file
    };

    std::string m_folder;
    FolderDepth m_depth;
    std::unordered_map<std::string, Known> m_files; // by FoundSource::relative
    std::uint64_t m_look = 0;
    std::vector<FoundSource> m_found; // kept between looks for its storage
};

// What the watch needs besides the run: whether and why to stop, and the engine version.
struct WatchEnvironment {
    std::function<int()> stopSignal; // the signal that asks to stop, 0 while none came; empty: never
    int engineVersion = 0;
    std::function<void()> stopAnswered = {}; // told once the watch has ended at that signal
};

// vantrel-convert --watch FOLDER: looks at the folder every options.interval and converts each
// ready file (FolderWatch) through run, as --keep-going would, until a stop signal comes; then
// returns 128 + the signal, having said so on standard error. A file whose expected workbook
// (ExpectedWorkbook) exists and is newer than it is not converted (a restarted watch does not
// redo a folder), unless this watch has seen it change or another source of the run wrote that
// workbook. Each file dealt with gives one line on standard output: "YYYY-MM-DD HH:MM:SS
// converted PATH -> WORKBOOK" (the workbook its conversion wrote), "... failed PATH: MESSAGE" or
// "... skipped PATH: REASON", at the time the run's clock reads (ConversionRun::WallClock), and
// with logging on the same text (without its time, which the log adds) in "Log.txt". fileEnded
// is the hook the run tells of each file: the watch sets it while it runs.
int WatchFolder(ConversionRun& run, CliFrontend& frontend, CliStreams& streams, const ConvertOptions& options,
                const WatchEnvironment& environment, FileEndedHook& fileEnded);

} // namespace vantrel::cli
