/*
 * Provides the command line's two output streams and, on Windows, the check for a private console
 * and the wait for a key in it. Text goes from an ostream into a LineNotingBuffer, which remembers
 * whether a line end passed, and on to its target: a HandleBuffer on Windows, the buffer of
 * std::cout or std::cerr elsewhere. HandleBuffer collects bytes in a pending string and writes out
 * as much of it as ends on a whole UTF-8 sequence. ConsoleOutput owns the whole chain, so its
 * streams are valid only while it lives.
 */
#include "app/cli_console.h"

#include <algorithm>
#include <iostream>
#include <streambuf>
#include <string>

#if defined(_WIN32)
#include "common/windows_api.h"

#include "common/platform_file.h"
#endif

namespace vantrel::cli {

namespace {

// Passes everything on to another buffer, noting whether a line end went through.
class LineNotingBuffer : public std::streambuf {
public:
    explicit LineNotingBuffer(std::streambuf& target) : m_target(target) {}
    bool WroteLine() const { return m_wroteLine; }

protected:
    // No put area is ever set, so each character comes through here or xsputn and no line end can
    // slip past the flag. An eof argument carries no character and is answered with success.
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::not_eof(c);
        }
        m_wroteLine = m_wroteLine || traits_type::to_char_type(c) == '\n';
        return m_target.sputc(traits_type::to_char_type(c));
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        m_wroteLine = m_wroteLine || std::char_traits<char>::find(text, static_cast<std::size_t>(count), '\n');
        return m_target.sputn(text, count);
    }
    int sync() override { return m_target.pubsync(); }

private:
    std::streambuf& m_target;
    bool m_wroteLine = false;
};

#if defined(_WIN32)

// The length of text without a UTF-8 sequence that its last bytes begin but do not complete.
std::size_t WholeSequences(const std::string& text) {
    // Ends up as the index just after the byte being looked at, so start - 1 is the lead byte's
    // position once it is found.
    std::size_t start = text.size();
    // A sequence is at most 4 bytes: look back over continuation bytes to its lead byte.
    for (std::size_t back = 0; back < 4 && start > 0; ++back) {
        const auto byte = static_cast<unsigned char>(text[start - 1]);
        if ((byte & 0xC0) != 0x80) {
            // The lead byte tells the sequence's length. Text ending in E2 82 steps back over 82
            // to E2, which needs 3 bytes where only 2 are there, so the result is the size less 2.
            const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            return text.size() - (start - 1) >= length ? text.size() : start - 1;
        }
        --start;
    }
    // Reached for empty text or four continuation bytes in a row. No later byte could complete
    // those, so they are passed on, not held.
    return text.size();
}

// One standard handle: WriteConsoleW when it is a console, the bytes otherwise. Everything
// written is passed on at once (as std::cerr does), but for an incomplete UTF-8 sequence.
class HandleBuffer : public std::streambuf {
public:
    explicit HandleBuffer(DWORD which) : m_handle(GetStdHandle(which)) {
        DWORD mode = 0;
        // GetConsoleMode succeeds only for a console handle, which tells a console from a file or
        // pipe.
        m_console = m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE && GetConsoleMode(m_handle, &mode);
    }
    // Nothing more can arrive to complete a held sequence, so its bytes go out as they are.
    ~HandleBuffer() override { Write(true); }
    HandleBuffer(const HandleBuffer&) = delete;
    HandleBuffer& operator=(const HandleBuffer&) = delete;

protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            m_pending += traits_type::to_char_type(c);
            Write(false);
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        m_pending.append(text, static_cast<std::size_t>(count));
        Write(false);
        return count;
    }
    int sync() override {
        Write(false);
        return 0;
    }

private:
    void Write(bool all) {
        if (m_handle == nullptr || m_handle == INVALID_HANDLE_VALUE) {
            // With no handle to write to, the text is dropped, so the pending string does not
            // grow, and callers still see success.
            m_pending.clear();
            return;
        }
        const std::size_t length = all ? m_pending.size() : WholeSequences(m_pending);
        if (length == 0) {
            return;
        }
        if (m_console) {
            const std::wstring wide = platform::WideFromUtf8(std::string_view(m_pending).substr(0, length));
            for (std::size_t done = 0; done < wide.size();) {
                DWORD written = 0;
                const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 16384));
                // A call may take less than the chunk, so the loop advances by what was written.
                // Stopping at zero keeps it from spinning forever.
                if (!WriteConsoleW(m_handle, wide.data() + done, chunk, &written, nullptr) || written == 0) {
                    break;
                }
                done += written;
            }
        } else {
            for (std::size_t done = 0; done < length;) {
                DWORD written = 0;
                const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(length - done, 1 << 20));
                if (!WriteFile(m_handle, m_pending.data() + done, chunk, &written, nullptr) || written == 0) {
                    break;
                }
                done += written;
            }
        }
        // Also removes text whose writing failed: it is not tried again. At most 3 bytes of an
        // unfinished sequence stay behind.
        m_pending.erase(0, length);
    }

    HANDLE m_handle;
    bool m_console = false;
    std::string m_pending;
};

#endif

} // namespace

// The order of members matters: each buffer is built before what refers to it and destroyed after
// it, so the handle buffers go last.
struct ConsoleOutput::Streams {
#if defined(_WIN32)
    HandleBuffer outHandle{STD_OUTPUT_HANDLE};
    HandleBuffer errHandle{STD_ERROR_HANDLE};
    LineNotingBuffer outBuffer{outHandle};
    LineNotingBuffer errBuffer{errHandle};
#else
    LineNotingBuffer outBuffer{*std::cout.rdbuf()};
    LineNotingBuffer errBuffer{*std::cerr.rdbuf()};
#endif
    std::ostream out{&outBuffer};
    std::ostream err{&errBuffer};
};

ConsoleOutput::ConsoleOutput() : m_streams(std::make_unique<Streams>()) {}

ConsoleOutput::~ConsoleOutput() {
    m_streams->out.flush();
    m_streams->err.flush();
}

std::ostream& ConsoleOutput::Out() {
    return m_streams->out;
}

std::ostream& ConsoleOutput::Err() {
    return m_streams->err;
}

bool ConsoleOutput::WroteLine() const {
    return m_streams->outBuffer.WroteLine() || m_streams->errBuffer.WroteLine();
}

#if defined(_WIN32)

bool HasConsoleOfItsOwn() {
    DWORD processes[2] = {};
    // The call returns the number of processes even when the array is too small, and 0 on failure,
    // so only exactly 1 means this program is alone.
    if (GetConsoleProcessList(processes, 2) != 1) {
        return false;
    }
    // Wine gives a program started from a Unix terminal a console of its own too, but no window.
    if (GetConsoleWindow() == nullptr) {
        return false;
    }
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) &&
           GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode);
}

void WaitForKeyBeforeClosing(std::ostream& err) {
    err << kPressAnyKeyText << std::flush;
    // CONIN$ opens the console's input even when standard input is redirected. Emptying the input
    // buffer needs the write access.
    const HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
    if (input == INVALID_HANDLE_VALUE) {
        return;
    }
    // Ctrl-C is a key like any other here, not a signal that the wait would outlive.
    DWORD mode = 0;
    const bool hadMode = GetConsoleMode(input, &mode);
    SetConsoleMode(input, 0);
    FlushConsoleInputBuffer(input);
    for (;;) {
        INPUT_RECORD record{};
        DWORD read = 0;
        if (!ReadConsoleInputW(input, &record, 1, &read) || read == 0) {
            break;
        }
        // Key releases and mouse, focus or resize events are passed over.
        if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) {
            continue;
        }
        switch (record.Event.KeyEvent.wVirtualKeyCode) {
        case VK_SHIFT:
        case VK_CONTROL:
        case VK_MENU:
        case VK_LWIN:
        case VK_RWIN:
        case VK_CAPITAL:
        case VK_NUMLOCK:
        case VK_SCROLL:
            // Goes on with the outer loop, while the default case leaves the switch and reaches
            // the break that ends the wait.
            continue;
        default:
            break;
        }
        break;
    }
    if (hadMode) {
        SetConsoleMode(input, mode);
    }
    CloseHandle(input);
    err << '\n' << std::flush;
}

#else

bool HasConsoleOfItsOwn() {
    return false;
}

void WaitForKeyBeforeClosing(std::ostream&) {}

#endif

} // namespace vantrel::cli
