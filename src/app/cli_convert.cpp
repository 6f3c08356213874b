#include "app/cli_convert.h"

#include "app/cli_folders.h"
#include "app/cli_parallel.h"
#include "app/cli_terminal.h"
#include "app/cli_watch.h"
#include "run/file_list.h"
#include "run/output_path.h"
#include "run/path_text.h"
#include "run/pipeline.h"
#include "run/program_info.h"

#include <algorithm>
#include <exception>
#include <ostream>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace vantrel::cli {

namespace {

int UsageError(CliStreams& streams, std::string_view message) {
    streams.err << kCommandName << ": " << message << "\nTry '" << kCommandName << " --help' for more information.\n";
    return kExitUsage;
}

ProgressDisplay DisplayFor(const ConvertOptions& options, const CliStreams& streams) {
    if (options.verbosity == Verbosity::StatusTexts) {
        return ProgressDisplay::StatusLines;
    }
    // A watch prints its results line by line: a bar would be drawn between them for each batch.
    return streams.errIsTerminal && !options.watchDir ? ProgressDisplay::Bar : ProgressDisplay::None;
}

// -j: the number given, else one file per processor.
int JobCount(const ConvertOptions& options) {
    if (options.jobs) {
        return *options.jobs;
    }
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// --keep-going (and a watch, which goes on as it does) names the file in each message its
// conversion shows, whatever thread converts it.
bool GoesOn(const ConvertOptions& options) {
    return options.continuation == BatchContinuation::KeepGoing || options.watchDir.has_value();
}

FileInMessages FileNamesIn(const ConvertOptions& options) {
    return GoesOn(options) ? FileInMessages::Named : FileInMessages::Omitted;
}

// What is said of a file that got no workbook: the declined overwrite, or the missing default name.
std::string NoOutputReason(CliFrontend& frontend) {
    std::string reason = frontend.TakeRefusedOutput();
    return reason.empty() ? std::string("no output file for its workbook") : reason;
}

// --keep-going: a skipped file is named as it is passed over (a failed one was named by its
// failure message), and the counts of all runs are summed for the closing line.
class KeepGoingReport {
public:
    KeepGoingReport(CliStreams& streams, CliFrontend& frontend) : m_streams(streams), m_frontend(frontend) {}

    void SetRunState(const RunState& state) { m_state = &state; }

    void FileEnded(std::int32_t index, RunOutcome outcome, const std::string& /*workbook*/) {
        if (outcome == RunOutcome::Cancelled && m_state != nullptr) {
            m_frontend.EndProgressLine();
            m_streams.err << kCommandName << ": skipped " << m_state->FileList[static_cast<std::size_t>(index)].path
                          << ": " << NoOutputReason(m_frontend) << '\n';
        }
        m_frontend.TakeRefusedOutput();
    }

    void Add(const BatchTally& batch) {
        m_total.converted += batch.converted;
        m_total.cancelled += batch.cancelled;
        m_total.failed += batch.failed;
    }

    // The closing line and the exit status: failed before skipped before converted.
    int Finish() const {
        m_streams.err << kCommandName << ": " << m_total.converted << " converted, " << m_total.failed << " failed";
        if (m_total.cancelled > 0) {
            m_streams.err << ", " << m_total.cancelled << " skipped";
        }
        m_streams.err << '\n';
        return m_total.failed > 0 ? kExitFailed : m_total.cancelled > 0 ? kExitCancelled : kExitConverted;
    }

private:
    CliStreams& m_streams;
    CliFrontend& m_frontend;
    const RunState* m_state = nullptr;
    BatchTally m_total;
};

// The files the arguments name: a file as it is (a name that is no measurement file's is warned
// about and left out), a folder as the measurement files FindSources finds in it. A name that ends
// in xml or csv is a file, as it always was, even where a folder has it: it fails as one. false
// when a folder cannot be read (the usage error is shown).
bool SourcesOf(const ConvertOptions& options, CliStreams& streams, std::vector<SourceFile>& sources) {
    const UnreadableFolder unreadable = [&streams](const std::string& folder, const std::error_code& error) {
        streams.err << "warning: " << folder << ": cannot be read (" << error.message()
                    << "), its files are not converted\n";
    };
    for (const std::string& argument : options.files) {
        std::error_code error;
        if (IsSourceFileName(argument)) {
            sources.push_back(SourceFile{argument, {}});
        } else if (std::filesystem::is_directory(PathFromUtf8(argument), error)) {
            std::vector<FoundSource> found;
            if (!FindSources(argument, options.depth, WalkOrder::ByName, found, error, unreadable)) {
                UsageError(streams, "cannot read the folder " + argument + ": " + error.message());
                return false;
            }
            for (FoundSource& file : found) {
                sources.push_back(SourceFile{std::move(file.path), std::move(file.subfolder)});
            }
        } else {
            streams.err << "warning: " << argument << ": skipped, the name does not end in xml or csv\n";
        }
    }
    return true;
}

// Converts the accepted files in runs of at most as many as the list holds, each run on up to jobs
// worker threads; keepGoing (null without --keep-going) reports each run's files. Returns the exit
// status.
int ConvertFiles(ConversionRun& run, CliFrontend& frontend, const std::vector<SourceFile>& files, CliStreams& streams,
                 const ConvertOptions& options, KeepGoingReport* keepGoing, const ConvertEnvironment& environment) {
    const std::function<int()>& stopSignal = environment.stopSignal;
    RunState& state = run.State();
    for (std::size_t first = 0; first < files.size(); first += kMaxListedFiles) {
        const std::size_t count = std::min<std::size_t>(kMaxListedFiles, files.size() - first);
        // The list is empty here: each batch's files are cleared once it is done with them.
        ListSourceFiles(std::span<const SourceFile>(files).subspan(first, count), state, frontend);
        const RunOutcome outcome = ConvertListedFiles(run, frontend, streams, options);
        // Whatever the files said, a signal ends the command: the file it interrupted (a question
        // it cut short included) was the last.
        if (const int signal = stopSignal ? stopSignal() : 0; signal != 0) {
            return StoppedBySignal(signal, streams, environment.stopAnswered);
        }
        if (keepGoing != nullptr) {
            keepGoing->Add(run.LastBatch());
            ClearFileList(state, frontend);
            continue;
        }
        // A workbook that cannot be saved is no choice of the user: its box said why.
        if (outcome == RunOutcome::Failed || outcome == RunOutcome::NotSaved) {
            return kExitFailed;
        }
        if (outcome == RunOutcome::Cancelled) {
            // The list is kept after a cancel, so the file that stopped the run is still listed.
            const std::size_t stopped = first + static_cast<std::size_t>(state.CurrentIndex);
            streams.err << kCommandName << ": stopped at "
                        << state.FileList[static_cast<std::size_t>(state.CurrentIndex)].path << ": "
                        << NoOutputReason(frontend);
            if (stopped + 1 < files.size()) {
                streams.err << "; " << files.size() - stopped - 1 << " more file(s) not converted";
            }
            streams.err << '\n';
            return kExitCancelled;
        }
        ClearFileList(state, frontend);
    }
    return keepGoing != nullptr ? keepGoing->Finish() : kExitConverted;
}

} // namespace

int StoppedBySignal(int signal, CliStreams& streams, const std::function<void()>& stopAnswered) {
    if (stopAnswered) {
        stopAnswered();
    }
    streams.err << StopMessage(signal) << '\n';
    return 128 + signal;
}

RunOutcome ConvertListedFiles(ConversionRun& run, CliFrontend& frontend, CliStreams& streams,
                              const ConvertOptions& options) {
    ParallelMessages messages(streams, frontend, DisplayFor(options, streams), options.overwrite, FileNamesIn(options));
    // With one job, or one file listed, the files are converted in order on this thread.
    const RunOutcome outcome = run.RunCommandLineFiles(JobCount(options), messages);
    frontend.EndProgressLine();
    return outcome;
}

int RunConvertCommand(std::span<const std::string> arguments, CliStreams& streams,
                      const ConvertEnvironment& environment) {
    const ParsedArguments parsed = ParseConvertArguments(arguments);
    if (!parsed.error.empty()) {
        return UsageError(streams, parsed.error);
    }
    const ConvertOptions& options = parsed.options;
    if (options.action == CliAction::Help) {
        streams.out << UsageText() << std::flush;
        return kExitConverted;
    }
    if (options.action == CliAction::Version) {
        streams.out << ProgramBanner() << '\n' << std::flush;
        return kExitConverted;
    }
    for (const auto& dir : {options.outputDir, options.watchDir}) {
        std::error_code error;
        if (dir && !std::filesystem::is_directory(PathFromUtf8(*dir), error)) {
            return UsageError(streams, "no such directory: " + *dir);
        }
    }

    const bool keepGoing = GoesOn(options);
    CliFrontend frontend(streams, DisplayFor(options, streams), options.overwrite, FileNamesIn(options));
    KeepGoingReport report(streams, frontend);
    try {
        RunSetup setup{environment.programDir, DialogInitialDir(), environment.engineVersion};
        if (environment.stopSignal) {
            setup.stopRequested = [&environment] { return environment.stopSignal() != 0; };
            setup.stopWithinFile = setup.stopRequested;
        }
        setup.scratch = environment.scratch;
        setup.clock = environment.clock;
        // What hears of each file: the --keep-going report, or the watch while it runs.
        FileEndedHook fileEnded;
        if (keepGoing) {
            setup.batchMode = BatchMode::ContinueWithNextFile;
            fileEnded = [&report](std::int32_t index, RunOutcome outcome, const std::string& workbook) {
                report.FileEnded(index, outcome, workbook);
            };
            setup.fileEnded = [&fileEnded](std::int32_t index, RunOutcome outcome, const std::string& workbook) {
                fileEnded(index, outcome, workbook);
            };
        }
        ConversionRun run(frontend, std::move(setup));
        frontend.SetRunState(run.State());
        report.SetRunState(run.State());
        if (options.settingsFile) {
            if (const std::string problem = run.LoadStartupSettings(PathFromUtf8(*options.settingsFile));
                !problem.empty()) {
                return UsageError(streams, problem);
            }
        } else {
            run.LoadStartupSettings();
        }
        // For this run only: the settings file is never written by this command.
        if (options.outputDir) {
            run.State().RunOutputDir = *options.outputDir;
            run.Settings().AutoSaveToDir = 1;
        }
        if (options.overwrite == OverwriteAnswer::No) {
            // -n is a promise not to replace anything, so the question is asked (and answered No)
            // even where the settings would overwrite without asking.
            run.Settings().WarnOverwrite = 1;
        }

        if (options.watchDir) {
            return WatchFolder(
                run, frontend, streams, options,
                WatchEnvironment{environment.stopSignal, environment.engineVersion, environment.stopAnswered},
                fileEnded);
        }
        std::vector<SourceFile> accepted;
        if (!SourcesOf(options, streams, accepted)) {
            return kExitUsage;
        }
        if (accepted.empty()) {
            return UsageError(streams, "no file to convert");
        }
        return ConvertFiles(run, frontend, accepted, streams, options, keepGoing ? &report : nullptr, environment);
    } catch (const std::exception& error) {
        // Debug mode lets an unexpected failure reach this point with its own description.
        frontend.EndProgressLine();
        streams.err << "error: " << error.what() << '\n';
        return kExitFailed;
    }
}

} // namespace vantrel::cli
