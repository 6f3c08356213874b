#pragma once

namespace vantrel::cli {

// Whether the process's standard input / standard error is an interactive terminal.
bool StandardInputIsTerminal();
bool StandardErrorIsTerminal();

// From now on SIGINT and SIGTERM no longer end the process at once: the first one caught is
// remembered for StopSignal, and a read from the terminal that it interrupts fails, so that the
// run can stop between files and leave no half-written file behind.
void CatchStopSignals();
// The signal caught since CatchStopSignals, 0 for none. Safe from any thread.
int StopSignal();

} // namespace vantrel::cli
