#pragma once

namespace vantrel::cli {

// Whether the process's standard input / standard error is an interactive terminal.
bool StandardInputIsTerminal();
bool StandardErrorIsTerminal();

} // namespace vantrel::cli
