#include "app/cli_terminal.h"

#include "app/cli_options.h"
#include "common/scratch_files.h"

#if defined(_WIN32)
#include "common/windows_api.h"

#include <io.h>

#include <thread>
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

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace vantrel::cli {

namespace {

// The process-wide values of the program, lock-free atomics: a signal handler can reach nothing else.
std::atomic<int> g_stopSignal{0};
std::atomic<ScratchFiles*> g_scratch{nullptr};
std::atomic<bool> g_answered{false};
std::atomic<bool> g_hardStopping{false};
// The open line on standard error: a bar of that many characters, kQuestionLine, or 0 for none.
std::atomic<long> g_openLine{0};
constexpr long kQuestionLine = -1;
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free &&
                  std::atomic<long>::is_always_lock_free && std::atomic<ScratchFiles*>::is_always_lock_free,
              "a signal handler may only touch a lock-free atomic");

#if !defined(_WIN32)
// The thread reading an answer from the terminal, while g_answerWaiting is true, and the stop
// signals sent on to it that it has not received yet (each comes back to a handler, which must
// not take it for a second stop).
std::atomic<pthread_t> g_answerThread{};
std::atomic<bool> g_answerWaiting{false};
std::atomic<int> g_forwarded{0};
static_assert(std::atomic<pthread_t>::is_always_lock_free, "a signal handler may only touch a lock-free atomic");
#else
// Set at the first stop, for the thread that gives the run its grace; set when the run answered.
HANDLE g_stopEvent = nullptr;
HANDLE g_answeredEvent = nullptr;
#endif

const char* SignalName(int signal) {
    return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal";
}

// Writes to standard error with the system call itself: no stream, no lock, no allocation.
void WriteError(const char* text, std::size_t length) {
    while (length > 0) {
#if defined(_WIN32)
        const int n = _write(VANTREL_STDERR, text, static_cast<unsigned>(length));
#else
        const ssize_t n = ::write(VANTREL_STDERR, text, length);
        if (n < 0 && errno == EINTR)
            continue;
#endif
        if (n <= 0)
            return;
        text += n;
        length -= static_cast<std::size_t>(n);
    }
}

void WriteError(const char* text) {
    WriteError(text, std::strlen(text));
}

// As the run's own end does: a bar is erased, a question keeps its line.
void EndOpenLine() {
    const long open = g_openLine.load();
    if (open == kQuestionLine) {
        WriteError("\n");
    } else if (open > 0) {
        static constexpr char kBlanks[] = "                                                                ";
        WriteError("\r");
        for (long left = open; left > 0; left -= static_cast<long>(sizeof kBlanks - 1))
            WriteError(kBlanks, static_cast<std::size_t>(std::min<long>(left, sizeof kBlanks - 1)));
        WriteError("\r");
    }
}

// The run did not stop in time, or a second signal wants it over now: what it had under way is
// undone from here, and the process ends. Only one thread does it; another that comes here waits
// for the end.
[[noreturn]] void HardStop() {
    if (g_hardStopping.exchange(true)) {
        for (;;) {
#if defined(_WIN32)
            Sleep(INFINITE);
#else
            ::pause();
#endif
        }
    }
    if (ScratchFiles* scratch = g_scratch.load())
        scratch->UndoAll();
    const int signal = g_stopSignal.load();
    EndOpenLine();
    WriteError(kCommandName.data(), kCommandName.size());
    // Said apart from the run's own end at the signal: the file under way did not reach a step that
    // could give it up, and the user learns that the stop did not wait for one.
    WriteError(": stopped at once by ");
    WriteError(SignalName(signal));
    WriteError("\n");
    std::_Exit(128 + signal);
}

// The first stop is remembered and given its grace; one after it, while the run has not answered
// yet, ends the process.
void StopArrived(int signal) {
    int none = 0;
    if (g_stopSignal.compare_exchange_strong(none, signal)) {
#if !defined(_WIN32)
        ::alarm(kStopGraceSeconds);
        // Sent on once. pthread_kill may be called from a handler.
        if (g_answerWaiting.load()) {
            ++g_forwarded;
            pthread_kill(g_answerThread.load(), signal);
        }
#else
        SetEvent(g_stopEvent);
#endif
        return;
    }
    if (!g_answered.load())
        HardStop();
}

extern "C" void RememberStopSignal(int signal) {
#if !defined(_WIN32)
    // The one sent on to the reading thread comes back here: it only had to interrupt the read.
    if (pthread_equal(pthread_self(), g_answerThread.load()) && g_forwarded.load() > 0) {
        --g_forwarded;
        return;
    }
#else
    // The C runtime restores the default action before calling a handler.
    std::signal(signal, RememberStopSignal);
#endif
    StopArrived(signal);
}

#if !defined(_WIN32)
extern "C" void GraceEnded(int /*signal*/) {
    if (!g_answered.load())
        HardStop();
}
#else
// A console's Ctrl-C and Ctrl-Break come on a thread of their own. Closing the console, logging
// off or shutting down ends the process once this returns, so the run gets its grace here.
BOOL WINAPI ConsoleStop(DWORD event) {
    const bool interrupt = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
    StopArrived(interrupt ? SIGINT : SIGTERM);
    if (!interrupt && WaitForSingleObject(g_answeredEvent, kStopGraceSeconds * 1000) == WAIT_TIMEOUT)
        HardStop();
    return TRUE;
}

void GiveGrace() {
    WaitForSingleObject(g_stopEvent, INFINITE);
    if (WaitForSingleObject(g_answeredEvent, kStopGraceSeconds * 1000) == WAIT_TIMEOUT && !g_answered.load())
        HardStop();
}
#endif

} // namespace

void CatchStopSignals(ScratchFiles& scratch) {
    g_scratch.store(&scratch);
#if defined(_WIN32)
    g_stopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    g_answeredEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread(GiveGrace).detach();
    // raise() reaches the C runtime's handlers; a console's events come first to ConsoleStop,
    // which is asked before the runtime's own console handler.
    std::signal(SIGINT, RememberStopSignal);
    std::signal(SIGTERM, RememberStopSignal);
    SetConsoleCtrlHandler(ConsoleStop, TRUE);
#else
    struct sigaction action {};
    action.sa_handler = RememberStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a question waiting on the terminal gets its read interrupted (answer No).
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    struct sigaction grace {};
    grace.sa_handler = GraceEnded;
    sigemptyset(&grace.sa_mask);
    sigaction(SIGALRM, &grace, nullptr);
#endif
}

int StopSignal() {
    return g_stopSignal.load();
}

void StopAnswered() {
    g_answered.store(true);
#if defined(_WIN32)
    if (g_answeredEvent != nullptr)
        SetEvent(g_answeredEvent);
#else
    ::alarm(0);
#endif
}

std::string StopMessage(int signal) {
    return std::string(kCommandName) + ": stopped by " + SignalName(signal);
}

void NoteOpenBarLine(std::size_t length) {
    g_openLine.store(static_cast<long>(length));
}

void NoteOpenQuestionLine() {
    g_openLine.store(kQuestionLine);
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
