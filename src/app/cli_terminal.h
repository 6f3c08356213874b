#pragma once

#include <cstddef>
#include <string>

namespace vantrel {
class ScratchFiles;
} // namespace vantrel

namespace vantrel::cli {

// How long a run has, after the first stop signal, to end by itself: it gives up the file under
// way at its next stage, which comes within milliseconds. Past that the process ends as at a
// second signal.
inline constexpr int kStopGraceSeconds = 1;

// From now on SIGINT and SIGTERM (on Windows also a console's Ctrl-C, Ctrl-Break and close) no
// longer end the process at once: the first one caught is remembered for StopSignal, and a read
// from the terminal that it interrupts fails, so that the run can stop and leave no half-written
// file behind. A second stop signal, or a run that has not answered the first one
// (StopAnswered) within kStopGraceSeconds, ends the process at once, leaving what the run's end
// would leave: every file registered in scratch is undone (ScratchFiles::UndoAll), the line that
// standard error has open is ended, "vantrel-convert: stopped at once by SIGINT" (SIGTERM) is
// written, and the exit status is 128 + the first signal. scratch must live as long as the
// process.
void CatchStopSignals(ScratchFiles& scratch);
// The signal caught since CatchStopSignals, 0 for none. Safe from any thread.
int StopSignal();
// The run has ended at the stop signal and undone what it had under way: no hard stop follows,
// and further stop signals are ignored while the program ends.
void StopAnswered();

// "vantrel-convert: stopped by SIGINT" (SIGTERM, or "a signal" for another one): the run's own end
// at the signal.
std::string StopMessage(int signal);

// What the last line on standard error holds while it has no line end yet, so that a hard stop
// ends it before its message: a progress bar of length characters (0 for none), which is erased,
// or a question waiting for its answer, which stays.
void NoteOpenBarLine(std::size_t length);
void NoteOpenQuestionLine();

// Whether the process's standard input / standard error is an interactive terminal.
bool StandardInputIsTerminal();
bool StandardErrorIsTerminal();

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
