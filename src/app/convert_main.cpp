// vantrel-convert: the command-line converter.
#include "app/cli_convert.h"
#include "app/cli_terminal.h"
#include "run/program_info.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    vantrel::cli::CliStreams streams{std::cin, std::cout, std::cerr, vantrel::cli::StandardInputIsTerminal(),
                                     vantrel::cli::StandardErrorIsTerminal()};
    vantrel::cli::CatchStopSignals();
    vantrel::cli::ConvertEnvironment environment{vantrel::ProgramDirectory()};
    environment.stopSignal = vantrel::cli::StopSignal;
    return vantrel::cli::RunConvertCommand(arguments, streams, environment);
}
