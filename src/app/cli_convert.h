#pragma once

#include "app/cli_frontend.h"
#include "common/scratch_files.h"
#include "run/pipeline.h"

#include <filesystem>
#include <functional>
#include <span>
#include <string>

namespace vantrel::cli {

// Exit statuses of vantrel-convert.
enum ExitStatus : int {
    kExitConverted = 0, // every file was converted (or --help / --version)
    kExitFailed = 1,    // the failure path ended the run (with --keep-going: some file failed), or a workbook
                        // could not be saved ("Can't be saved."); its message is on standard error
    kExitUsage = 2,     // the command line could not be used
    kExitCancelled = 3, // the batch stopped because a file had no output path (with --keep-going: no file
                        // failed, but some were skipped for want of an output path)
    // 128 + the signal (130 for SIGINT, 143 for SIGTERM): the run stopped at a signal. No further
    // file started, the files under way were given up; every workbook in the output folder is one
    // that was there before or was completed (temporary and set-aside files are gone, replaced
    // workbooks put back).
};

struct ConvertEnvironment {
    // Home of "Data.ini" and "Log.txt": the program's own directory.
    std::filesystem::path programDir;
    // The version the workbook engine reports; tests give older ones.
    int engineVersion = kEngineMajorVersion;
    // The signal that asks the run to stop (SIGINT, SIGTERM), 0 while none came. Empty: never.
    // It stops the file under way as well, at its next stage.
    std::function<int()> stopSignal = {};
    // Told once the run has ended at that signal, before its last message is printed.
    std::function<void()> stopAnswered = {};
    // Where the run registers the files it has under way, for a hard stop to undo. Null: nowhere.
    ScratchFiles* scratch = nullptr;
    // The clock of the log's lines and of a watch's result lines; null: the system clock.
    const Clock* clock = nullptr;
};

// vantrel-convert: arguments are those after the program name. Reads the settings (Data.ini in
// programDir, or --settings FILE; never written), lists the files (names not ending in xml or csv
// are skipped with a warning) and converts them in order through the pipeline, at most 100 per
// run, as the desktop's command-line start does; with -j N above 1 (the default: one per
// processor) each run's files are converted on N worker threads, with the workbooks, messages and
// exit status of the run in order (ConversionRun::RunBatchInParallel, ParallelMessages). Output:
// --help and --version on out; everything else on err. Returns the exit status.
//
// --keep-going: a file that fails is reported by its failure message, prefixed by its path
// ("error: PATH: Error occurred. ..."; its partly built workbook is saved as without the flag), a file
// that gets no output path by "vantrel-convert: skipped PATH: REASON"; either way the next file
// follows. The run ends with "vantrel-convert: N converted, M failed" (", K skipped" when any
// was). With -j as well every file is attempted, and standard error, the workbooks and the exit
// status are those of -j 1. Debug mode still ends the command at the first unexpected failure.
//
// A folder among the arguments stands for the measurement files in it (with -r in its subfolders
// too), in name order, its other files passed over silently; with -r and an output directory each
// workbook goes into the same relative subfolder of it. --watch FOLDER keeps converting the
// folder's files as they come (WatchFolder) until a stop signal.
int RunConvertCommand(std::span<const std::string> arguments, CliStreams& streams,
                      const ConvertEnvironment& environment);

// "vantrel-convert: stopped by SIGINT" (SIGTERM) on standard error, once stopAnswered (when given)
// has been told; returns 128 + signal, the exit status a shell reports for a program ended by it.
int StoppedBySignal(int signal, CliStreams& streams, const std::function<void()>& stopAnswered = {});

// The files listed in run converted on up to -j worker threads (ParallelMessages), the progress
// line ended afterwards; returns the batch's outcome.
RunOutcome ConvertListedFiles(ConversionRun& run, CliFrontend& frontend, CliStreams& streams,
                              const ConvertOptions& options);

} // namespace vantrel::cli
