#pragma once

#include <memory>
#include <ostream>

namespace vantrel::cli {

// The converter's standard output and standard error, both taking UTF-8 text.
//
// On Windows a stream that is a console is written with WriteConsoleW: exact on every code page,
// with the console's code page left as it was found (the prompt it came from keeps its own). A
// redirected stream (a file, a pipe) gets the UTF-8 bytes as they are. A UTF-8 sequence split
// across two writes is held until it is whole. Elsewhere they are std::cout and std::cerr.
class ConsoleOutput {
public:
    ConsoleOutput();
    ~ConsoleOutput();
    ConsoleOutput(const ConsoleOutput&) = delete;
    ConsoleOutput& operator=(const ConsoleOutput&) = delete;

    std::ostream& Out();
    std::ostream& Err();
    // Whether a whole line has been written to either stream: a message, not only the progress
    // bar, which is redrawn in place and erased at its end.
    bool WroteLine() const;

private:
    struct Streams;
    std::unique_ptr<Streams> m_streams;
};

// Whether the program has a console of its own that closes with it: Windows made one for it alone
// (a file dropped onto the program in Explorer, a double click), so GetConsoleProcessList finds
// no other process there, and neither output is redirected. Never when it was started from a
// command prompt or a script (they share its console), and never outside Windows.
bool HasConsoleOfItsOwn();

// On a console of its own: says kPressAnyKeyText on err and returns once a key is pressed there
// (a modifier key alone does not count), so that what the program said can be read before its
// window closes. Keys typed before the question are not taken as the answer.
void WaitForKeyBeforeClosing(std::ostream& err);

inline constexpr const char* kPressAnyKeyText = "Press any key to close this window.";

} // namespace vantrel::cli
