#include "app/cli_terminal.h"

#if defined(_WIN32)
#include <io.h>
#define VANTREL_ISATTY _isatty
#define VANTREL_STDIN 0
#define VANTREL_STDERR 2
#else
#include <unistd.h>
#define VANTREL_ISATTY isatty
#define VANTREL_STDIN STDIN_FILENO
#define VANTREL_STDERR STDERR_FILENO
#endif

#include <atomic>
#include <csignal>

namespace vantrel::cli {

namespace {

// The one process-wide value of the program: a signal handler can reach nothing else.
std::atomic<int> g_stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch a lock-free atomic");

extern "C" void RememberStopSignal(int signal) {
    int none = 0;
    g_stopSignal.compare_exchange_strong(none, signal);
#if defined(_WIN32)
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

bool StandardInputIsTerminal() {
    return VANTREL_ISATTY(VANTREL_STDIN) != 0;
}

bool StandardErrorIsTerminal() {
    return VANTREL_ISATTY(VANTREL_STDERR) != 0;
}

} // namespace vantrel::cli
