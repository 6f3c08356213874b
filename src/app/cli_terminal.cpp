#include "app/cli_terminal.h"

#if defined(_WIN32)
#include <io.h>
#define VANTREL_ISATTY _isatty
#define VANTREL_STDIN 0
#define VANTREL_STDERR 2
#else
#include <pthread.h>
#include <sys/select.h>
#include <unistd.h>

#include <cerrno>
#define VANTREL_ISATTY isatty
#define VANTREL_STDIN STDIN_FILENO
#define VANTREL_STDERR STDERR_FILENO
#endif

#include <atomic>
#include <csignal>

namespace vantrel::cli {

namespace {

// The process-wide values of the program, lock-free atomics: a signal handler can reach nothing else.
std::atomic<int> g_stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch a lock-free atomic");

#if !defined(_WIN32)
// The thread reading an answer from the terminal, while g_answerWaiting is true.
std::atomic<pthread_t> g_answerThread{};
std::atomic<bool> g_answerWaiting{false};
static_assert(std::atomic<pthread_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "a signal handler may only touch a lock-free atomic");
#endif

extern "C" void RememberStopSignal(int signal) {
    int none = 0;
    const bool first = g_stopSignal.compare_exchange_strong(none, signal);
#if !defined(_WIN32)
    // Sent on once: when this is the reading thread itself, the signal comes back to it, finds the
    // first one remembered and goes no further. pthread_kill may be called from a handler.
    if (first && g_answerWaiting.load())
        pthread_kill(g_answerThread.load(), signal);
#else
    static_cast<void>(first);
    // The C runtime restores the default action before calling a handler.
    std::signal(signal, RememberStopSignal);
#endif
}

} // namespace

void CatchStopSignals() {
#if defined(_WIN32)
    std::signal(SIGINT, RememberStopSignal);
    std::signal(SIGTERM, RememberStopSignal);
#else
    struct sigaction action {};
    action.sa_handler = RememberStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a question waiting on the terminal gets its read interrupted (answer No).
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
#endif
}

int StopSignal() {
    return g_stopSignal.load();
}

#if !defined(_WIN32)
bool AwaitTerminalAnswer() {
    // The stop signals are held back on this thread from the check to the wait, and pselect lets
    // them in atomically as it starts waiting: one that comes in between is pending and ends the
    // wait at once, where a plain blocking read would wait for a line that may never come. One
    // that another thread catches is sent on to this one (TerminalAnswerWait).
    sigset_t stops;
    sigset_t previous;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, &previous);
    sigset_t waiting = previous;
    sigdelset(&waiting, SIGINT);
    sigdelset(&waiting, SIGTERM);
    int ready = 0;
    while (g_stopSignal.load() == 0 && ready <= 0) {
        fd_set input;
        FD_ZERO(&input);
        FD_SET(STDIN_FILENO, &input);
        ready = pselect(STDIN_FILENO + 1, &input, nullptr, nullptr, nullptr, &waiting);
        if (ready < 0 && errno != EINTR) {
            break; // the read that follows fails as well: No
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return g_stopSignal.load() == 0;
}

TerminalAnswerWait::TerminalAnswerWait() {
    g_answerThread.store(pthread_self());
    g_answerWaiting.store(true);
}

TerminalAnswerWait::~TerminalAnswerWait() {
    g_answerWaiting.store(false);
}
#else
// A console's Ctrl-C reaches the program on a thread of its own, whatever thread reads: a signal
// that came before the question still answers it No.
bool AwaitTerminalAnswer() {
    return g_stopSignal.load() == 0;
}

TerminalAnswerWait::TerminalAnswerWait() = default;
TerminalAnswerWait::~TerminalAnswerWait() = default;
#endif

bool StandardInputIsTerminal() {
    return VANTREL_ISATTY(VANTREL_STDIN) != 0;
}

bool StandardErrorIsTerminal() {
    return VANTREL_ISATTY(VANTREL_STDERR) != 0;
}

} // namespace vantrel::cli
