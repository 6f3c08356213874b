// vantrel-convert: the command-line converter.
#include "app/cli_console.h"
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
    vantrel::cli::ConsoleOutput console;
    // Started by a drop in Explorer or a double click: the window closes with the program, so what
    // it said stays until a key is pressed, and without files it says how to give it some.
    const bool ownConsole = vantrel::cli::HasConsoleOfItsOwn();
    vantrel::cli::CliStreams streams{std::cin,
                                     console.Out(),
                                     console.Err(),
                                     vantrel::cli::StandardInputIsTerminal(),
                                     vantrel::cli::StandardErrorIsTerminal(),
                                     vantrel::cli::AwaitTerminalAnswer};
    // Never destroyed: a hard stop may reach it from a signal handler until the process is gone.
    vantrel::ScratchFiles& scratch = *new vantrel::ScratchFiles();
    vantrel::cli::CatchStopSignals(scratch);
    int status = vantrel::cli::kExitUsage;
    if (ownConsole && arguments.empty()) {
        console.Out() << vantrel::cli::UsageText() << '\n' << vantrel::cli::DropUsageText() << std::flush;
    } else {
        vantrel::cli::ConvertEnvironment environment{vantrel::ProgramDirectory()};
        environment.stopSignal = vantrel::cli::StopSignal;
        environment.stopAnswered = vantrel::cli::StopAnswered;
        environment.scratch = &scratch;
        status = vantrel::cli::RunConvertCommand(arguments, streams, environment);
    }
    if (ownConsole && console.WroteLine()) {
        vantrel::cli::WaitForKeyBeforeClosing(console.Err());
    }
    return status;
}
