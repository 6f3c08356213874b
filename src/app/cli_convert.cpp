#include "app/cli_convert.h"

#include "run/file_list.h"
#include "run/output_path.h"
#include "run/path_text.h"
#include "run/pipeline.h"
#include "run/program_info.h"

#include <algorithm>
#include <exception>
#include <ostream>
#include <system_error>
#include <vector>

namespace vantrel::cli {

namespace {

int UsageError(CliStreams& streams, std::string_view message) {
    streams.err << kCommandName << ": " << message << "\nTry '" << kCommandName << " --help' for more information.\n";
    return kExitUsage;
}

// The file list's rule: the last three characters are "xml" or "csv", exactly.
bool HasSourceName(std::string_view path) {
    return path.ends_with("xml") || path.ends_with("csv");
}

ProgressDisplay DisplayFor(const ConvertOptions& options, const CliStreams& streams) {
    if (options.verbosity == Verbosity::StatusTexts) {
        return ProgressDisplay::StatusLines;
    }
    return streams.errIsTerminal ? ProgressDisplay::Bar : ProgressDisplay::None;
}

// Converts the accepted files in runs of at most as many as the list holds. Returns the exit status.
int ConvertFiles(ConversionRun& run, CliFrontend& frontend, const std::vector<std::string>& files,
                 CliStreams& streams) {
    RunState& state = run.State();
    for (std::size_t first = 0; first < files.size(); first += kMaxListedFiles) {
        const std::size_t count = std::min<std::size_t>(kMaxListedFiles, files.size() - first);
        ParseCommandLineArguments(std::span<const std::string>(files).subspan(first, count), state, frontend,
                                  run.Status());
        const RunOutcome outcome = run.RunCommandLineFiles();
        frontend.EndProgressLine();
        if (outcome == RunOutcome::Failed) {
            return kExitFailed;
        }
        if (outcome == RunOutcome::Cancelled) {
            // The list is kept after a cancel, so the file that stopped the run is still listed.
            const std::size_t stopped = first + static_cast<std::size_t>(state.CurrentIndex);
            const std::string& reason = frontend.RefusedOutput();
            streams.err << kCommandName << ": stopped at "
                        << state.FileList[static_cast<std::size_t>(state.CurrentIndex)].path << ": "
                        << (reason.empty() ? std::string("no output file for its workbook") : reason);
            if (stopped + 1 < files.size()) {
                streams.err << "; " << files.size() - stopped - 1 << " more file(s) not converted";
            }
            streams.err << '\n';
            return kExitCancelled;
        }
        ClearFileList(state, frontend);
    }
    return kExitConverted;
}

} // namespace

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
    if (options.outputDir) {
        std::error_code error;
        if (!std::filesystem::is_directory(PathFromUtf8(*options.outputDir), error)) {
            return UsageError(streams, "no such directory: " + *options.outputDir);
        }
    }

    CliFrontend frontend(streams, DisplayFor(options, streams), options.overwrite);
    try {
        ConversionRun run(frontend, RunSetup{environment.programDir, DialogInitialDir(), environment.engineVersion});
        frontend.SetRunState(run.State());
        if (options.settingsFile) {
            if (!run.LoadStartupSettings(PathFromUtf8(*options.settingsFile))) {
                return UsageError(streams, "cannot read the settings file " + *options.settingsFile);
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

        std::vector<std::string> accepted;
        for (const std::string& file : options.files) {
            if (HasSourceName(file)) {
                accepted.push_back(file);
            } else {
                streams.err << "warning: " << file << ": skipped, the name does not end in xml or csv\n";
            }
        }
        if (accepted.empty()) {
            return UsageError(streams, "no file to convert");
        }
        return ConvertFiles(run, frontend, accepted, streams);
    } catch (const std::exception& error) {
        // Debug mode lets an unexpected failure reach this point with its own description.
        frontend.EndProgressLine();
        streams.err << "error: " << error.what() << '\n';
        return kExitFailed;
    }
}

} // namespace vantrel::cli
