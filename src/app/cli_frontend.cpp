/*
 * Shows a run's status, progress bar, message boxes and overwrite questions on standard error, and
 * answers on the user's behalf what a desktop would ask in dialogs. The bar stays open on its line
 * between updates, so messages and questions first erase it through EndProgressLine, with
 * m_barLength recording how much is drawn. The run state set by SetRunState supplies the current
 * file for the bar, the message prefix and the Save As answer. Refusal reasons and error texts are
 * kept in m_refused and m_lastError until the caller takes them.
 */
#include "app/cli_frontend.h"

#include "app/cli_terminal.h"
#include "run/output_path.h"
#include "run/path_text.h"
#include "run/written_workbooks.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <utility>

namespace vantrel::cli {

namespace {

constexpr int kBarWidth = 30;

// Trims before comparing, since a line read from CR LF input keeps its CR: " Yes\r" becomes "yes".
// An all-blank answer has no first character to find and becomes "", which is not a yes.
bool IsYes(std::string answer) {
    std::transform(answer.begin(), answer.end(), answer.begin(), LowerAscii);
    const auto first = answer.find_first_not_of(" \t\r");
    const auto last = answer.find_last_not_of(" \t\r");
    answer = first == std::string::npos ? std::string() : answer.substr(first, last - first + 1);
    return answer == "y" || answer == "yes";
}

} // namespace

// inBreak holds across a whole run of breaks, so "A\r\n\r\nB" gives "A B".
std::string OneLine(std::string_view text) {
    std::string line;
    bool inBreak = false;
    for (const char c : text) {
        if (c == '\r' || c == '\n') {
            if (!inBreak) {
                line += ' ';
            }
            inBreak = true;
        } else {
            line += c;
            inBreak = false;
        }
    }
    return line;
}

std::string WithNewlines(std::string_view text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            result += '\n';
            // Skips the LF of a CR LF pair, so "A\r\nB\rC" becomes "A\nB\nC"; a CR at the very end
            // has no successor to look at.
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            result += text[i];
        }
    }
    return result;
}

// The streams are held by reference and must outlive this object, as must the run state given to
// SetRunState.
CliFrontend::CliFrontend(CliStreams& streams, ProgressDisplay display, OverwriteAnswer overwrite,
                         FileInMessages fileInMessages)
    : m_streams(streams), m_display(display), m_overwrite(overwrite), m_fileInMessages(fileInMessages) {}

void CliFrontend::SetStatusText(std::string_view text) {
    if (m_display == ProgressDisplay::StatusLines) {
        m_streams.err << OneLine(text) << '\n';
    }
}

void CliFrontend::SetProgressRange(int /*minimum*/, int maximum) {
    m_maximum = maximum;
}

void CliFrontend::SetProgressValue(int value) {
    m_value = value;
    if (m_display != ProgressDisplay::Bar) {
        return;
    }
    // The bar goes back to 0 only when the run is over.
    if (value == 0) {
        EndProgressLine();
    } else {
        DrawBar();
    }
}

void CliFrontend::DrawBar() {
    // Before a range is set the maximum is 0; raising it to 1 avoids dividing by zero below and
    // keeps the clamp's bounds in order.
    const int maximum = std::max(m_maximum, 1);
    const int value = std::clamp(m_value, 0, maximum);
    // Integer division rounds down: value 7 of 20 fills 210 / 20 = 10 cells and shows 700 / 20 =
    // 35%.
    const int filled = value * kBarWidth / maximum;
    std::string line = "\r[" + std::string(static_cast<std::size_t>(filled), '#') +
                       std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + "] ";
    const std::string percent = std::to_string(value * 100 / maximum) + "%";
    // Pads to the four characters of "100%", so the file name after it starts in the same column
    // throughout.
    line += std::string(percent.size() < 4 ? 4 - percent.size() : 0, ' ') + percent;
    if (m_state != nullptr && m_state->CurrentIndex < m_state->FileCount) {
        line += " " + m_state->FileList[static_cast<std::size_t>(m_state->CurrentIndex)].name;
    }
    // The leading carriage return takes no room on screen and is not counted.
    const std::size_t length = line.size() - 1;
    // Blanks wipe what a longer earlier line left behind.
    if (length < m_barLength) {
        line += std::string(m_barLength - length, ' ');
    }
    m_streams.err << line << std::flush;
    m_barLength = length;
    NoteOpenBarLine(length);
}

void CliFrontend::RedrawProgress() {
    if (m_display == ProgressDisplay::Bar) {
        DrawBar();
    }
}

// With no bar drawn this writes nothing, so it can be called before any output, whatever the
// display mode.
void CliFrontend::EndProgressLine() {
    if (m_barLength == 0) {
        return;
    }
    m_streams.err << '\r' << std::string(m_barLength, ' ') << '\r' << std::flush;
    m_barLength = 0;
    NoteOpenBarLine(0);
}

void CliFrontend::ShowMessage(std::string_view text, std::string_view /*title*/, MessageIcon icon) {
    EndProgressLine();
    if (icon == MessageIcon::Critical) {
        // Kept as given, without prefix, path or converted line breaks.
        m_lastError = text;
    }
    const std::string_view prefix = icon == MessageIcon::Critical  ? "error: "
                                    : icon == MessageIcon::Warning ? "warning: "
                                                                   : "";
    m_streams.err << prefix;
    if (m_fileInMessages == FileInMessages::Named && m_state != nullptr) {
        const std::string source = CurrentSource();
        if (!source.empty()) {
            m_streams.err << source << ": ";
        }
    }
    m_streams.err << WithNewlines(text) << '\n' << std::flush;
}

void CliFrontend::ShowFailure(const FailureBox& box) {
    if (m_fileInMessages == FileInMessages::Named) {
        // The middle part of the box is left empty because ShowMessage prints the path itself;
        // going through it also records the text for TakeLastError.
        ShowMessage(FailureBox{box.message, {}, box.kept}.Text(), kErrorBoxTitle, MessageIcon::Critical);
        return;
    }
    SilentFrontend::ShowFailure(box);
}

bool CliFrontend::AskYesNo(std::string_view text, std::string_view title) {
    bool yes = false;
    if (m_overwrite != OverwriteAnswer::Ask) {
        // A preset answer prints nothing and neither waits for a turn nor reads input.
        yes = m_overwrite == OverwriteAnswer::Yes;
    } else if (m_streams.inIsTerminal && (!m_terminalTurn || m_terminalTurn())) {
        EndProgressLine();
        m_streams.err << title << ": " << text << "? [y/N] " << std::flush;
        NoteOpenQuestionLine();
        std::string answer;
        const TerminalAnswerWait wait;
        // A stop signal cuts the question short, before, while or after the answer is read: No.
        const bool answered = (m_streams.awaitAnswer == nullptr || m_streams.awaitAnswer()) &&
                              static_cast<bool>(std::getline(m_streams.in, answer));
        yes = answered && IsYes(answer) && StopSignal() == 0;
        // A typed answer ended the line on the terminal; a question cut short keeps its line, which
        // the bar or the stop message would otherwise be drawn over.
        if (!answered) {
            m_streams.err << '\n' << std::flush;
        }
        NoteOpenBarLine(0);
    }
    return yes;
}

std::string CliFrontend::GetSaveAsFilename(std::string_view initialName, std::string_view /*filter*/,
                                           int /*filterIndex*/, std::string_view /*title*/, SaveAsAsk ask) {
    // After a declined overwrite the desktop would let the user pick another name; here there is
    // none to pick, so the file has no output path and the batch stops.
    if (ask == SaveAsAsk::AfterDeclinedOverwrite) {
        m_refused = OverwriteQuestionTitle(initialName) + ", not replaced";
        return {};
    }
    // Without a run state there is no source to place a workbook beside; the empty name is
    // returned with no reason recorded.
    if (m_state == nullptr) {
        return {};
    }
    // Asked only where no directory takes the workbooks without asking.
    return ExpectedWorkbook(CurrentSource(), {}, m_state->ExcelVersion);
}

void CliFrontend::ExplainWrittenInRun(std::string_view /*source*/, std::string_view workbook,
                                      std::string_view otherSource) {
    m_refused = WrittenInRunReason(workbook, otherSource);
}

// Callers check m_state first. An index outside the list gives "", on which ShowMessage leaves out
// the path.
std::string CliFrontend::CurrentSource() const {
    if (m_state->CurrentIndex < 0 || m_state->CurrentIndex >= m_state->FileCount) {
        return {};
    }
    return m_state->FileList[static_cast<std::size_t>(m_state->CurrentIndex)].path;
}

} // namespace vantrel::cli
