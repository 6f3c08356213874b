#include "app/cli_watch.h"

#include "app/cli_convert.h"
#include "run/clock.h"
#include "run/file_conversion.h"
#include "run/file_list.h"
#include "run/output_path.h"
#include "run/path_text.h"
#include "run/pipeline.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>
#include <ostream>
#include <set>
#include <span>
#include <thread>
#include <utility>

namespace vantrel::cli {

FolderWatch::FolderWatch(std::string folder, FolderDepth depth) : m_folder(std::move(folder)), m_depth(depth) {}

bool FolderWatch::Look(std::vector<Ready>& ready, std::error_code& error, const UnreadableFolder& unreadable) {
    ready.clear();
    m_found.clear();
    // Only what is ready is put in order: an idle look over a large folder sorts nothing.
    if (!FindSources(m_folder, m_depth, WalkOrder::AsFound, m_found, error, unreadable)) {
        return false;
    }
    ++m_look;
    for (FoundSource& file : m_found) {
        const auto [at, isNew] = m_files.try_emplace(file.relative, Known{file.stamp, std::nullopt, m_look});
        Known& known = at->second;
        known.look = m_look;
        if (isNew || known.seen != file.stamp) {
            // Still being written, or new: it is complete once a look finds it as this one did.
            known.seen = file.stamp;
            continue;
        }
        if (known.dealtWith == file.stamp || !CanBeOpened(file.path)) {
            continue;
        }
        const bool changed = known.dealtWith.has_value();
        ready.push_back(Ready{std::move(file), changed});
    }
    // A file that went away is forgotten: one that comes back is new again.
    std::erase_if(m_files, [this](const auto& entry) { return entry.second.look != m_look; });
    std::sort(ready.begin(), ready.end(), [](const Ready& a, const Ready& b) { return InNameOrder(a.file, b.file); });
    return true;
}

void FolderWatch::DealtWith(const FoundSource& file) {
    const auto found = m_files.find(file.relative);
    if (found != m_files.end()) {
        found->second.dealtWith = file.stamp;
    }
}

namespace {

// Never longer than this between two looks at the stop request: a stop ends an idle watch at once.
constexpr std::chrono::milliseconds kStopLookInterval{100};

// "YYYY-MM-DD HH:MM:SS", the local time: a service's log is read by people and sorted by programs.
std::string TimeText(const std::tm& when) {
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &when);
    return std::string(text, length);
}

// "2", "0.5", "0.25": the interval as it would be given, in the shortest text that reads back as it.
std::string SecondsText(std::chrono::milliseconds interval) {
    char text[32];
    const double seconds = static_cast<double>(interval.count()) / 1000;
    const auto [end, error] = std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed);
    return error == std::errc() ? std::string(text, end) : std::to_string(seconds);
}

// Waits for duration, looking at the stop request every kStopLookInterval; false when it came.
bool WaitUnlessStopped(std::chrono::milliseconds duration, const std::function<bool()>& stopped) {
    const auto end = std::chrono::steady_clock::now() + duration;
    for (;;) {
        if (stopped()) {
            return false;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= end) {
            return true;
        }
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(end - now, kStopLookInterval));
    }
}

// The failure box's text without its heading ("Exit from the application" is not what a watch
// does), on one line.
std::string FailureText(std::string_view box) {
    const std::string heading = FailureMessage("", "");
    if (box.starts_with(heading)) {
        box.remove_prefix(heading.size());
    }
    return OneLine(box);
}

// The watch's side of one run of its files: the result lines, and what the watch learns.
class WatchReport {
public:
    WatchReport(ConversionRun& run, CliFrontend& frontend, std::ostream& out, FolderWatch& watch)
        : m_run(run), m_frontend(frontend), m_out(out), m_watch(watch) {}

    // The files of the next run, in list order.
    void Begin(std::vector<FoundSource> files) { m_files = std::move(files); }

    void FileEnded(std::int32_t index, RunOutcome outcome, const std::string& workbook) {
        const auto at = static_cast<std::size_t>(index);
        const FoundSource& file = m_files.at(at);
        std::string refused = m_frontend.TakeRefusedOutput();
        const std::string error = m_frontend.TakeLastError();
        std::string text;
        if (outcome == RunOutcome::Converted) {
            text = "converted " + file.path + " -> " + workbook;
        } else if (outcome == RunOutcome::Failed || outcome == RunOutcome::NotSaved) {
            // A workbook that cannot be saved is no choice of the user: it failed, as the batch
            // counts it.
            text = "failed " + file.path + ": " + FailureText(error);
        } else {
            if (refused.empty()) {
                refused = error.empty() ? std::string("no output file for its workbook") : OneLine(error);
            }
            text = "skipped " + file.path + ": " + refused;
        }
        m_out << TimeText(m_run.WallClock().LocalNow()) << ' ' << text << '\n' << std::flush;
        if (m_run.Settings().LogEnabled != 0) {
            m_run.Status().AppendLog(text);
        }
        // Whatever became of it, it is tried again only once it changes.
        m_watch.DealtWith(file);
    }

private:
    ConversionRun& m_run;
    CliFrontend& m_frontend;
    std::ostream& m_out;
    FolderWatch& m_watch;
    std::vector<FoundSource> m_files;
};

// Warns once about a folder that cannot be read, and once more after it could be read again.
class ReadProblems {
public:
    explicit ReadProblems(std::ostream& err) : m_err(err) {}

    void Unreadable(const std::string& folder, const std::error_code& error) {
        m_thisLook.insert(folder);
        if (!m_lastLook.contains(folder)) {
            m_err << "warning: " << folder << ": cannot be read (" << error.message() << "); looking again\n";
        }
    }
    void LookEnded() { m_lastLook = std::exchange(m_thisLook, {}); }

private:
    std::ostream& m_err;
    std::set<std::string> m_lastLook;
    std::set<std::string> m_thisLook;
};

} // namespace

int WatchFolder(ConversionRun& run, CliFrontend& frontend, CliStreams& streams, const ConvertOptions& options,
                const WatchEnvironment& environment, FileEndedHook& fileEnded) {
    const std::string& folder = *options.watchDir;
    const auto signal = [&environment] { return environment.stopSignal ? environment.stopSignal() : 0; };
    const std::function<bool()> stopped = [&signal] { return signal() != 0; };
    const auto version = static_cast<std::int16_t>(environment.engineVersion);

    FolderWatch watch(folder, options.depth);
    WatchReport report(run, frontend, streams.out, watch);
    fileEnded = [&report](std::int32_t index, RunOutcome outcome, const std::string& workbook) {
        report.FileEnded(index, outcome, workbook);
    };
    ReadProblems problems(streams.err);
    const UnreadableFolder unreadable = [&problems](const std::string& below, const std::error_code& error) {
        problems.Unreadable(below, error);
    };

    streams.err << kCommandName << ": watching " << folder << " every " << SecondsText(options.interval)
                << " s; Ctrl-C stops\n"
                << std::flush;
    std::vector<FolderWatch::Ready> ready;
    for (;;) {
        if (stopped()) {
            break;
        }
        std::error_code error;
        if (!watch.Look(ready, error, unreadable)) {
            unreadable(folder, error);
        }
        problems.LookEnded();

        std::vector<FoundSource> toConvert;
        for (FolderWatch::Ready& found : ready) {
            const std::string workbook = ExpectedWorkbook(
                found.file.path, AutoSaveDirectory(run.State().RunOutputDir, run.Settings(), found.file.subfolder),
                version);
            // Converted before this watch started: its workbook is newer than it. Which source
            // wrote a workbook then is not known, so it is not taken for this one's: only a
            // workbook this watch wrote from another source keeps a file from being passed over
            // here (its conversion says so).
            if (!found.changedSinceDealtWith && !workbook.empty() &&
                !run.Written().WrittenFromOther(workbook, found.file.path)) {
                const std::optional<FileStamp> book = StampOf(workbook);
                if (book && book->modified > found.file.stamp.modified) {
                    watch.DealtWith(found.file);
                    continue;
                }
            }
            toConvert.push_back(std::move(found.file));
        }

        for (std::size_t first = 0; first < toConvert.size() && !stopped(); first += kMaxListedFiles) {
            const std::size_t count = std::min<std::size_t>(kMaxListedFiles, toConvert.size() - first);
            std::vector<SourceFile> batch;
            for (std::size_t i = first; i < first + count; ++i) {
                batch.push_back(SourceFile{toConvert[i].path, toConvert[i].subfolder});
            }
            report.Begin(std::vector<FoundSource>(toConvert.begin() + static_cast<std::ptrdiff_t>(first),
                                                  toConvert.begin() + static_cast<std::ptrdiff_t>(first + count)));
            ListSourceFiles(batch, run.State(), frontend);
            ConvertListedFiles(run, frontend, streams, options);
            ClearFileList(run.State(), frontend);
        }
        if (!WaitUnlessStopped(options.interval, stopped)) {
            break;
        }
    }
    fileEnded = nullptr;
    return StoppedBySignal(signal(), streams, environment.stopAnswered);
}

} // namespace vantrel::cli
