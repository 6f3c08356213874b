// vantrel-convert: the command-line converter.
#include "app/cli_convert.h"
#include "app/cli_terminal.h"
#include "common/platform_file.h"
#include "common/scratch_files.h"
#include "run/program_info.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // UTF-8 on every system: on Windows from the UTF-16 command line, so that names in any script
    // arrive whole (including the files dropped onto the program in Explorer).
    const std::vector<std::string> arguments = vantrel::platform::CommandLineArguments(argc, argv);
    vantrel::platform::UseUtf8Console();
    vantrel::cli::CliStreams streams{std::cin,
                                     std::cout,
                                     std::cerr,
                                     vantrel::cli::StandardInputIsTerminal(),
                                     vantrel::cli::StandardErrorIsTerminal(),
                                     vantrel::cli::AwaitTerminalAnswer};
    // Never destroyed: a hard stop may reach it from a signal handler until the process is gone.
    vantrel::ScratchFiles& scratch = *new vantrel::ScratchFiles();
    vantrel::cli::CatchStopSignals(scratch);
    vantrel::cli::ConvertEnvironment environment{vantrel::ProgramDirectory()};
    environment.stopSignal = vantrel::cli::StopSignal;
    environment.stopAnswered = vantrel::cli::StopAnswered;
    environment.scratch = &scratch;
    return vantrel::cli::RunConvertCommand(arguments, streams, environment);
}
