#pragma once

#include "common/scratch_files.h"
#include "common/stop_request.h"
#include "excel/application.h"
#include "run/batch_mode.h"
#include "run/clock.h"
#include "run/file_conversion.h"
#include "run/frontend.h"
#include "run/parallel_batch.h"
#include "run/run_control.h"
#include "run/run_state.h"
#include "run/status.h"
#include "run/written_workbooks.h"
#include "settings/app_settings.h"

#include <cstdint>
#include <filesystem>
#include <locale>
#include <memory>
#include <string>

namespace vantrel {

// The major version the workbook engine reports (it writes the 2007+ format).
inline constexpr int kEngineMajorVersion = 16;

// What a front end gives its conversion run.
struct RunSetup {
    // Home of "Data.ini" and "Log.txt": ProgramDirectory() in the programs, a temporary one in tests.
    std::filesystem::path programDir;
    // Where the open dialog starts and the Save As dialog's default name points (DialogInitialDir()).
    std::string dialogInitialDir;
    // The version the engine application reports; tests give older ones.
    int engineVersion = kEngineMajorVersion;
    // The clock of the log lines; null: the system clock.
    const Clock* clock = nullptr;
    // The locale of the log's date and time.
    std::locale logLocale = UserLocale();
    // What RunBatch and RunBatchInParallel do after a file without its workbook.
    BatchMode batchMode = BatchMode::StopAtUnconvertedFile;
    // Told after each file of either batch, on the run's thread; null: nobody is told.
    FileEndedHook fileEnded = {};
    // Asked before each file of either batch starts (from any thread): true stops the batch there,
    // as a signal or closing the desktop window asks. Empty: never.
    StopRequest stopRequested = {};
    // Asked within each file, by every status text and by each part of a save (from any thread):
    // true gives up the file under way (FileConversion::Convert) and stops the batch, as a signal
    // to the command line asks. Empty: never, so the file under way always ends (the desktop
    // window's close waits for it).
    StopRequest stopWithinFile = {};
    // Where the files a conversion has under way are registered for a hard stop of the program to
    // undo (its temporary files, the workbook it saved first, the second name of the workbook it
    // replaces). Null: nowhere.
    ScratchFiles* scratch = nullptr;
};

// The conversion run of one front end: it owns the run's records (the run state with the file
// list, the settings, the engine session and the status channel) and drives the batch. The front
// end owns this object for the life of the program and keeps the Frontend alive as long. The
// constructor only stores the Frontend reference, so a Frontend that needs Settings() may be
// constructed after this object.
//
// The status channel's spreadsheet status bar is the session application's StatusBar (the first
// status text starts the application).
class ConversionRun {
public:
    ConversionRun(Frontend& frontend, RunSetup setup);
    ConversionRun(const ConversionRun&) = delete;
    ConversionRun& operator=(const ConversionRun&) = delete;
    ~ConversionRun();

    RunState& State() { return m_state; }
    AppSettings& Settings() { return m_settings; }
    StatusChannel& Status() { return m_status; }
    excel::ExcelSession& Excel() { return m_excel; }
    Frontend& UserInterface() { return m_frontend; }
    const std::filesystem::path& ProgramDir() const { return m_programDir; }
    const std::string& DialogInitialDir() const { return m_dialogInitialDir; }
    // The clock of the log lines (RunSetup::clock): lines a front end stamps itself read the same
    // time as the log's.
    const Clock& WallClock() const { return m_clock; }
    // The workbooks this run has written, with their sources: a later file of the run never
    // replaces one that another source wrote (it is Cancelled, Frontend::ExplainWrittenInRun says
    // why). StartConversion begins a new run; RunCommandLineFiles and the batches go on with the
    // record, so that a front end converting its files as several lists (the command line's runs
    // of 100, a watched folder) is one run.
    WrittenWorkbooks& Written() { return m_written; }

    // Start-up, before the file list is filled: every setting to its default, then "Data.ini" of the
    // program directory read (a missing directory shows the error box "Can not find Directory."; a
    // missing or damaged file is silent), the run values reset (empty list, no error detail) and
    // RunOutputDir := OutputDir.
    void LoadStartupSettings();
    // The same with the settings read from file instead (it is never written), a missing or
    // refused file included: "" when it was read, else why not, naming the file ("cannot read the
    // settings file PATH: it is a FIFO (named pipe), not a file"); the settings then hold their
    // defaults.
    std::string LoadStartupSettings(const std::filesystem::path& file);

    // The Start command: controls disabled, a new run (nothing written yet), ResetRunState, the
    // window's output choice captured,
    // RunBatch, then FinishRun unless the failure path ended the run. On Failed with
    // StopAtUnconvertedFile the front end ends the program (exit status 1) without enabling the
    // controls again.
    RunOutcome StartConversion(const OutputChoice& choice);

    // The run at start-up for the files the command line listed: controls disabled, the run begun
    // (StatusChannel::BeginRun), ResetRunState, RunBatch and FinishRun (not after a Failed that
    // ends the run). RunOutputDir is the one set at start-up. With nothing listed: Converted and
    // nothing else happens, not even the reset. The caller empties the list afterwards
    // (ClearFileList) unless the outcome is Failed.
    RunOutcome RunCommandLineFiles();

    // CurrentIndex and ProgressCount 0, bar range 0 to FileCount x 50 (50 for none), percentage
    // label cleared. The reader tables a run starts with (source kind, display scales) need no
    // reset here: every file's conversion takes a fresh reader that starts with them.
    void ResetRunState();

    // Converts the listed files in order (with an empty list, the one chosen in the open dialog).
    // A stop request of the run (RunSetup::stopRequested: a signal, the window closed) is asked before every file: it
    // lets the file being converted end and starts no other; the batch returns what the files so
    // far give (Converted when none ended), the list kept; StoppedOnRequest() tells it apart. A
    // stop within the file (RunSetup::stopWithinFile) gives that file up instead, as if it had
    // never started (CurrentIndex on it), with the same result.
    // After each converted file the bar lands on CurrentIndex x 50; after the last one the list is
    // emptied. StopAtUnconvertedFile: stops at the first file that is Cancelled (list kept) or
    // Failed, and returns that outcome. ContinueWithNextFile: a Cancelled or Failed file counts as
    // done like a converted one (bar on its boundary, next file); the list is always emptied, and
    // the result is Failed when any file failed, else Cancelled when any was cancelled, else
    // Converted. Either way the fileEnded hook hears of each file and LastBatch() counts them.
    RunOutcome RunBatch();
    // What became of the files of the last RunBatch or RunBatchInParallel.
    const BatchTally& LastBatch() const { return m_tally; }

    // One file, FileList[CurrentIndex], in a FileConversion of its own (see file_conversion.h);
    // workbook: the file it wrote (complete or partly built), "" for none. A file given up at a
    // stop (RunStopped leaves this call) takes the folders it made for its workbook along.
    RunOutcome ConvertSourceFile(std::string& workbook);

    // RunCommandLineFiles with RunBatchInParallel in place of RunBatch.
    RunOutcome RunCommandLineFiles(int jobs, ParallelFiles& files);

    // RunBatch with the listed files converted on up to jobs worker threads at once; with jobs below
    // 2 or fewer than two listed files, RunBatch itself.
    //
    // Each file is converted by a FileConversion of its own on a worker thread, with its own copy
    // of the run state (the batch's copy of the settings, which no conversion changes, is shared),
    // its own engine session and its own status channel over files.Begin, so nothing one file
    // changes is seen by another; the workbooks are those of a
    // batch in order, byte for byte. Each file's log lines are held (the log is only checked to be
    // writable as each comes, so that a log that cannot be written fails the file as in order) and
    // appended when the file is completed, so the log is that of a batch in order, apart from the
    // dates and times. Files start in list order; a file whose
    // workbook name (its file name up to the first period, letters folded) repeats an earlier
    // file's starts only once every earlier file has ended, so that it finds that workbook as it
    // would in order. The run's own front end sees the batch in order: each file completed in list
    // order (files.Completed), then the fileEnded hook told and LastBatch() counting it, as in
    // RunBatch, then the bar on its boundary.
    //
    // StopAtUnconvertedFile: the first file in list order that is Cancelled or Failed decides the
    // outcome, as in RunBatch: no file after it starts any more, and the files after it that were
    // already being converted run to their end and are discarded: the workbooks they saved are
    // removed, their log lines are never written, and a workbook one of them replaced, which kept a
    // second name beside its place ("~$" + 16 hexadecimal digits + ".replaced") until the file was
    // completed, is put back. CurrentIndex names the deciding
    // file and ErrorDetail holds its explanation; the list stays. After a batch worked through, and
    // always with ContinueWithNextFile (every file attempted and completed, the outcome as in
    // RunBatch), the list is emptied. A failure that escaped its conversion (DebugMode) is rethrown
    // here once the files before it are completed.
    //
    // A stop request starts no further file; the files already started run to their end and are
    // completed in list order up to the first file that did not start, and the files after it are
    // discarded, as after a deciding file. A stop within files ends those under way at their next
    // stage: the first file given up so counts as one that did not start.
    RunOutcome RunBatchInParallel(int jobs, ParallelFiles& files);

    // Whether the last batch ended at a stop request (RunSetup::stopRequested).
    bool StoppedOnRequest() const { return m_stopped; }

private:
    ConversionEnvironment Environment();
    // When files are listed: controls disabled, the run begun, ResetRunState, the batch (on worker
    // threads when files is given) and FinishRun unless the failure path ended the run.
    RunOutcome RunListedFiles(int jobs, ParallelFiles* files);
    // FinishRun unless outcome came from a failure path after which the front end ends the program.
    RunOutcome FinishUnlessProgramEnds(RunOutcome outcome);
    // A file of the batch has ended, in list order: counted, and the fileEnded hook told.
    void FileEnded(std::int32_t index, RunOutcome outcome, const std::string& workbook);
    // After a file that counts as done, CurrentIndex already on the next one: whatever number of
    // status texts the file produced, the bar lands on its boundary.
    void StepToFileBoundary();

    Frontend& m_frontend;
    std::filesystem::path m_programDir;
    std::string m_dialogInitialDir;
    std::unique_ptr<Clock> m_ownClock;
    const Clock& m_clock;
    std::locale m_logLocale;
    int m_engineVersion;
    BatchMode m_batchMode;
    FileEndedHook m_fileEnded;
    StopRequest m_stopRequested;
    StopRequest m_stopWithinFile;
    ScratchFiles* m_scratch;
    bool m_stopped = false;
    BatchTally m_tally;
    RunState m_state;
    AppSettings m_settings;
    StatusChannel m_status;
    excel::ExcelSession m_excel;
    WrittenWorkbooks m_written;
};

} // namespace vantrel
