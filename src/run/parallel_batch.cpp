#include "run/parallel_batch.h"

#include "common/byte_sink.h"
#include "common/platform_file.h"
#include "excel/application.h"
#include "run/output_path.h"
#include "run/path_text.h"
#include "run/pipeline.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

namespace vantrel {

namespace {

// The name a file's workbook takes (WorkbookBaseName), in its mirrored subfolder; "" for a file
// whose name gives none, as no default name of its can meet another's. Letters are folded as the
// file system folds them and A to Z besides, as on file systems that ignore case two such names
// are one file: two files whose workbooks may be one are never converted at once, so that the
// later one finds the earlier one's workbook.
std::string WorkbookStem(const FileEntry& entry) {
    const std::string_view base = WorkbookBaseName(entry.name);
    if (base.empty()) {
        return {};
    }
    std::string stem = FoldedAsFileSystem(entry.outputSubfolder) + kPathSeparator + FoldedAsFileSystem(base);
    std::transform(stem.begin(), stem.end(), stem.begin(), LowerAscii);
    return stem;
}

enum class FileState { Waiting, Running, Ended, NotStarted };

// A second name for target in its folder (held there), "~$<hex>.replaced": a hard link, or a copy
// where the file system has none. Raises when neither can be made. Registered in scratch (when
// given) before it exists, to be removed by a hard stop, or once the new workbook has taken
// target's place, renamed back over it.
std::filesystem::path KeepSecondName(const std::filesystem::path& target, const platform::FolderHandle& folder,
                                     ScratchFiles* scratch, ScratchFiles::Entry& registered) {
    constexpr int kAttempts = 16;
    for (int attempt = 0;; ++attempt) {
        std::filesystem::path aside = UniqueNameBeside(target, ".replaced");
        if (scratch != nullptr)
            registered = scratch->Add(aside, target);
        try {
            folder.Link(target.filename(), aside.filename());
            return aside;
        } catch (const std::system_error& e) {
            registered.Release();
            if (e.code() == std::errc::file_exists && attempt < kAttempts)
                continue;
            throw std::runtime_error("cannot keep the earlier workbook \"" + Utf8FromPath(target) +
                                     "\" while its file is converted: " + e.code().message());
        }
    }
}

struct FileResult {
    FileState state = FileState::Waiting;
    RunOutcome outcome = RunOutcome::Converted;
    bool stopped = false;       // given up at a stop within it (RunStopped), nothing of it left
    std::exception_ptr escaped; // a failure that left its conversion (DebugMode)
    std::string sourceFile;     // the source once it was known, else ""
    std::string outputFile;     // the workbook's file once its path was known, else ""
    bool wroteOutputFile = false;
    std::string createdFolder; // the topmost folder the file created for its workbook, else ""
    // The file a save of outputFile replaces (through symbolic links), and a second name of the
    // workbook found there, else "". Both are in folder, the one the conversion saved in (always
    // held when there is a second name), and are renamed and removed there by their names,
    // wherever it has been moved; by path when the conversion held none.
    std::filesystem::path replaced;
    std::filesystem::path setAside;
    std::shared_ptr<const platform::FolderHandle> folder;
    ScratchFiles::Entry setAsideEntry;
    ScratchFiles::Entry firstSaveEntry; // the workbook the file saved first, until it is kept
    std::string errorDetail;
    std::string logLines; // held until the file is completed
    std::int16_t excelVersion = 0;
    std::int16_t progressCount = 0;
};

// Whether the file ends the batch there.
bool Decides(const FileResult& result, BatchMode mode) {
    return result.escaped || (mode == BatchMode::StopAtUnconvertedFile && result.outcome != RunOutcome::Converted);
}

// The files of one batch, handed out in list order to the worker threads, and their results.
class Scheduler {
public:
    Scheduler(const BatchRecords& records, ParallelFiles& files, int jobs, BatchMode mode)
        : m_records(records), m_files(files), m_mode(mode),
          m_results(static_cast<std::size_t>(records.state.FileCount)), m_stopAfter(records.state.FileCount) {
        std::set<std::string> stems;
        for (std::int32_t i = 0; i < records.state.FileCount; ++i) {
            const std::string stem = WorkbookStem(records.state.FileList[static_cast<std::size_t>(i)]);
            m_waitsForEarlier.push_back(!stem.empty() && !stems.insert(stem).second);
        }
        const int threads = std::min(jobs, records.state.FileCount);
        for (int t = 0; t < threads; ++t)
            m_threads.emplace_back([this] { Work(); });
    }
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler() {
        StopAfter(-1);
        for (std::thread& thread : m_threads)
            thread.join();
    }

    // Waits until the file has ended (or, once the batch stopped before it, was not started).
    FileResult& AwaitEnd(std::int32_t index) {
        std::unique_lock lock(m_mutex);
        FileResult& result = m_results[static_cast<std::size_t>(index)];
        m_changed.wait(lock, [&] { return result.state == FileState::Ended || result.state == FileState::NotStarted; });
        return result;
    }

    // Every file up to index has been completed: files waiting for their earlier namesakes may go.
    void Resolved(std::int32_t index) {
        std::lock_guard lock(m_mutex);
        m_resolved = index + 1;
        m_changed.notify_all();
    }

    // No file after index starts; returns once every file that had started has ended.
    void StopAndDrain(std::int32_t index) {
        StopAfter(index);
        for (std::thread& thread : m_threads)
            thread.join();
        m_threads.clear();
    }

    FileResult& Result(std::int32_t index) { return m_results[static_cast<std::size_t>(index)]; }

private:
    void StopAfter(std::int32_t index) {
        std::lock_guard lock(m_mutex);
        m_stopAfter = std::min(m_stopAfter, index);
        m_changed.notify_all();
    }

    void Work() {
        for (;;) {
            std::unique_lock lock(m_mutex);
            if (m_next >= m_records.state.FileCount || m_next > m_stopAfter)
                return;
            const std::int32_t index = m_next++;
            FileResult& result = m_results[static_cast<std::size_t>(index)];
            if (m_waitsForEarlier[static_cast<std::size_t>(index)])
                m_changed.wait(lock, [&] { return m_resolved >= index || m_stopAfter < index; });
            if (m_records.stopRequested && m_records.stopRequested())
                m_stopAfter = std::min(m_stopAfter, index - 1);
            if (m_stopAfter < index) {
                result.state = FileState::NotStarted;
                m_changed.notify_all();
                continue;
            }
            result.state = FileState::Running;
            lock.unlock();
            Convert(index, result);
            lock.lock();
            result.state = FileState::Ended;
            // A file given up at a stop is as one not started: no later file starts either.
            if (result.stopped)
                m_stopAfter = std::min(m_stopAfter, index - 1);
            else if (Decides(result, m_mode))
                m_stopAfter = std::min(m_stopAfter, index);
            m_changed.notify_all();
        }
    }

    // One file on this thread, with records of its own: nothing it changes is seen by another file.
    // The settings are shared: no conversion changes them.
    void Convert(std::int32_t index, FileResult& result) {
        try {
            RunState state = m_records.state;
            state.CurrentIndex = index;
            // Where the bar stands when the file starts in a batch converted in order.
            state.ProgressCount = static_cast<std::int16_t>(index * kProgressStepsPerFile);
            state.OutputWorkbook = nullptr;
            state.ErrorDetail.clear();
            const AppSettings& settings = m_records.settings;
            Frontend& frontend = m_files.Begin(index, state);
            excel::ExcelSession excel(m_records.engineVersion);
            if (m_records.outputFileFactory)
                excel.SetOutputFileFactory(m_records.outputFileFactory);
            excel.SetReplaceGuard({m_records.stopWithinFile, m_records.scratch});
            StatusChannel status(frontend, state, settings, m_records.programDir, m_records.clock, m_records.logLocale);
            status.SetSpreadsheetStatusBar([&excel](std::string_view text) { excel.Application().SetStatusBar(text); });
            status.SetStopRequest(m_records.stopWithinFile);
            status.HoldLogLines();
            // The worker's file is a part of the run, its progress the run's.
            status.BeginRun();
            ConversionEnvironment environment{excel, settings, state, status, frontend, m_records.dialogInitialDir};
            environment.writtenInRun = m_records.written;
            environment.scratch = m_records.scratch;
            // The workbook this file replaces keeps a second name beside it until the file is
            // completed, and comes back under its own if the file is discarded. It never leaves its
            // place meanwhile. A target that gets no second name stops the file as one that cannot
            // be replaced does.
            // Kept here: a file given up at a stop lets go of its folder, but its second name
            // still goes through it.
            environment.replaceExisting = [&result, this](const std::filesystem::path& replaced,
                                                          const std::shared_ptr<const platform::FolderHandle>& folder) {
                result.replaced = replaced;
                result.folder = folder;
                result.setAside = KeepSecondName(replaced, *folder, m_records.scratch, result.setAsideEntry);
            };
            // On the heap: the per-file records (trace buffers, marker table, reader) are large.
            const auto conversion = std::make_unique<FileConversion>(environment);
            try {
                result.outcome = conversion->Convert();
            } catch (const RunStopped&) {
                result.stopped = true;
            } catch (...) {
                result.escaped = std::current_exception();
            }
            result.logLines = status.TakeHeldLogLines();
            result.sourceFile = conversion->SourceFile();
            result.outputFile = conversion->OutputFile();
            result.wroteOutputFile = conversion->WroteOutputFile();
            result.createdFolder = conversion->CreatedFolder();
            result.firstSaveEntry = conversion->TakeFirstSaveEntry();
            if (conversion->OutputFolder())
                result.folder = conversion->OutputFolder();
            if (result.wroteOutputFile && result.replaced.empty() && !result.outputFile.empty())
                result.replaced =
                    result.folder ? conversion->OutputName() : ReplacementTarget(PathFromUtf8(result.outputFile));
            // The new workbook stands in the earlier one's place now: a hard stop puts that back.
            if (result.wroteOutputFile)
                result.setAsideEntry.RenameBackWhenUndone();
            result.errorDetail = state.ErrorDetail;
            result.excelVersion = state.ExcelVersion;
            result.progressCount = state.ProgressCount;
        } catch (...) {
            result.escaped = std::current_exception();
        }
    }

    const BatchRecords& m_records;
    ParallelFiles& m_files;
    BatchMode m_mode;
    std::vector<bool> m_waitsForEarlier;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<FileResult> m_results;
    std::int32_t m_next = 0;
    std::int32_t m_resolved = 0;
    std::int32_t m_stopAfter;
    std::vector<std::thread> m_threads;
};

} // namespace

namespace {

// Removes the file of the result's folder (see FileResult::folder).
void RemoveIn(const FileResult& result, const std::filesystem::path& file) {
    if (result.folder) {
        result.folder->Remove(file.filename());
        return;
    }
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

// A completed file keeps its workbook: the one it replaced goes, as it would have gone at once.
// Each file is gone before its registration is: a hard stop in between finds nothing to undo.
void Keep(FileResult& result) {
    if (!result.setAside.empty())
        RemoveIn(result, result.setAside);
    result.setAsideEntry.Release();
    result.firstSaveEntry.Release();
    result.folder.reset();
}

// A discarded file leaves the folder as it found it: its workbook goes, the one it replaced comes
// back (in one rename over the new one, so that the name never stands empty). The folders it made
// go afterwards (RemoveCreatedFolders).
void Undo(FileResult& result) {
    if (!result.wroteOutputFile) {
        // The earlier workbook never left its place; its second name only goes. (A rename of one
        // link over another of the same file would leave both.)
        Keep(result);
        return;
    }
    std::error_code ignored;
    if (result.setAside.empty())
        RemoveIn(result, result.replaced);
    else // made in the folder held (KeepSecondName)
        result.folder->RenameReplacing(result.setAside.filename(), result.replaced.filename(), ignored);
    result.setAsideEntry.Release();
    result.firstSaveEntry.Release();
    result.folder.reset();
}

// The folders the discarded files made for their workbooks, once every workbook of theirs is gone,
// each while no other file's workbook is in it. Deepest first: a file may have made a folder below
// one that a later file made.
void RemoveCreatedFolders(std::vector<const FileResult*> discarded) {
    std::erase_if(discarded, [](const FileResult* result) { return result->createdFolder.empty(); });
    std::sort(discarded.begin(), discarded.end(),
              [](const FileResult* a, const FileResult* b) { return a->outputFile.size() > b->outputFile.size(); });
    for (const FileResult* result : discarded)
        RemoveEmptyFolders(FolderOf(result->outputFile), result->createdFolder);
}

} // namespace

RunOutcome RunParallelBatch(const BatchRecords& records, int jobs, ParallelFiles& files, RunState& state,
                            StatusChannel& status, BatchMode mode, const FileEndedHook& fileEnded,
                            const std::function<void()>& fileBoundary, bool& stopped) {
    Scheduler scheduler(records, files, jobs, mode);
    const std::int32_t count = records.state.FileCount;
    BatchTally tally;
    stopped = false;
    // Every file after index that ended is undone, as if it had never started.
    const auto discardAfter = [&](std::int32_t index) {
        files.Stopping();
        scheduler.StopAndDrain(index);
        std::vector<const FileResult*> discarded;
        for (std::int32_t j = index + 1; j < count; ++j) {
            FileResult& later = scheduler.Result(j);
            if (later.state != FileState::Ended)
                continue;
            Undo(later);
            discarded.push_back(&later);
            files.Discarded(j);
        }
        RemoveCreatedFolders(std::move(discarded));
    };
    const std::filesystem::path logFile = records.programDir / std::string(kLogFileName);
    for (std::int32_t i = 0; i < count; ++i) {
        files.Turn(i);
        FileResult& result = scheduler.AwaitEnd(i);
        // Only a stop request leaves a file unstarted, or given up, while the batch goes on.
        if (result.state == FileState::NotStarted || result.stopped) {
            stopped = true;
            discardAfter(i - 1);
            return tally.Worst();
        }
        // Each file's lines come whole and in list order, as they do when the files are converted
        // one after the other.
        if (const std::string problem = AppendLogLines(logFile, result.logLines); !problem.empty()) {
            // In order, the file would have failed at its first line, before any workbook.
            Undo(result);
            RemoveCreatedFolders({&result});
            files.Discarded(i);
            state.CurrentIndex = i;
            state.ErrorDetail.clear();
            if (records.settings.DebugMode != 0) {
                discardAfter(i);
                throw LogWriteError(logFile, problem);
            }
            ShowFailure(status, FailureBox{FailureMessage("", LogWriteError(logFile, problem).what()),
                                           state.FileList[static_cast<std::size_t>(i)].path, ""});
            result.outcome = RunOutcome::Failed;
            tally.Count(result.outcome);
            fileEnded(i, result.outcome, std::string());
            if (Decides(result, mode)) {
                discardAfter(i);
                return result.outcome;
            }
            state.CurrentIndex = i + 1;
            fileBoundary();
            scheduler.Resolved(i);
            continue;
        }
        Keep(result);
        // Before the files waiting for an earlier namesake may go (Resolved below).
        if (records.written != nullptr && result.wroteOutputFile)
            records.written->Record(result.outputFile, result.sourceFile);
        files.Completed(i, result.outcome);
        // What the file left in the run record, as a conversion on the run's own record leaves it.
        state.ExcelVersion = result.excelVersion;
        state.ErrorDetail = result.errorDetail;
        state.ProgressCount = result.progressCount;
        state.CurrentIndex = i;
        // A file whose failure escaped has no outcome: as in order, the batch just ends with it.
        if (!result.escaped) {
            tally.Count(result.outcome);
            fileEnded(i, result.outcome, result.wroteOutputFile ? result.outputFile : std::string());
        }
        if (Decides(result, mode)) {
            discardAfter(i);
            if (result.escaped)
                std::rethrow_exception(result.escaped);
            return result.outcome;
        }
        state.CurrentIndex = i + 1;
        fileBoundary();
        scheduler.Resolved(i);
    }
    return tally.Worst();
}

} // namespace vantrel
