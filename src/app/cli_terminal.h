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

// Waits until standard input has an answer to read: false when a stop signal came first or comes
// meanwhile. A signal at any moment before the wait ends it, not only one during a blocking read.
bool AwaitTerminalAnswer();

// While it lives, the calling thread is the one that reads an answer from the terminal. The system
// gives a signal to any one thread of the program, and only a read on that thread is interrupted:
// a stop signal that another thread catches is sent on to this one as well, so that a question
// asked beside other files' conversions gets its read interrupted as one on the main thread does.
// One thread at a time reads the terminal.
class TerminalAnswerWait {
public:
    TerminalAnswerWait();
    ~TerminalAnswerWait();
    TerminalAnswerWait(const TerminalAnswerWait&) = delete;
    TerminalAnswerWait& operator=(const TerminalAnswerWait&) = delete;
};

} // namespace vantrel::cli
