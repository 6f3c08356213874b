// The wait for an answer on the terminal against a stop signal that comes just before it: the
// moment between the last look at the signal and the start of a blocking read.
#include "app/cli_terminal.h"
#include "common/scratch_files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include <pthread.h>
#include <unistd.h>

namespace vantrel::cli {
namespace {

// Each case runs in a child process of its own: the caught signal stays for the process's life.
// Standard input is a pipe nobody writes to, as a terminal where nobody types; the alarm ends a
// wait that the signal did not.
[[noreturn]] void WaitWithSignalPendingThenExit(int signal) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0 || ::dup2(pipeEnds[0], STDIN_FILENO) < 0) {
        std::_Exit(3);
    }
    static ScratchFiles scratch;
    CatchStopSignals(scratch);
    // Held back, the signal is pending when the wait begins, as one that came after the last look.
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, signal);
    pthread_sigmask(SIG_BLOCK, &held, nullptr);
    ::kill(::getpid(), signal);
    ::alarm(5);
    const TerminalAnswerWait wait;
    const bool answer = AwaitTerminalAnswer();
    std::_Exit(!answer && StopSignal() == signal ? 0 : 1);
}

TEST(TerminalAnswer, ASignalJustBeforeTheWaitEndsIt) {
    EXPECT_EXIT(WaitWithSignalPendingThenExit(SIGINT), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(WaitWithSignalPendingThenExit(SIGTERM), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace vantrel::cli
