#pragma once

#include "app/cli_options.h"
#include "run/run_state.h"
#include "run/silent_frontend.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

namespace vantrel::cli {

// The standard streams of the command and whether they are terminals. Tests give string streams.
struct CliStreams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    bool inIsTerminal = false;
    bool errIsTerminal = false;
    // Waits until an answer can be read from `in`, or a stop signal came: false then, and the
    // question is answered No. None: `in` is read at once (string streams).
    bool (*awaitAnswer)() = nullptr;
};

// What the command line shows of a run.
enum class ProgressDisplay {
    None,        // standard error is no terminal and -v was not given
    StatusLines, // -v: every status text on a line of its own
    Bar,         // a one-line bar redrawn in place, with the file name and the percentage
};

// Whether a message box printed during a file's conversion names that file.
enum class FileInMessages { Omitted, Named };

// The terminal implementation of the front-end port.
//
// Message boxes print on standard error as "error: TEXT" (critical), "warning: TEXT" (warning),
// or TEXT alone (information); line breaks in TEXT become new lines. With FileInMessages::Named,
// a box shown while a listed file is converted reads "error: PATH: TEXT" (and so on); a file's
// failure box then leaves out its own line naming the file, which the prefix already gives. The
// overwrite question is
// answered by -y / -n, else asked on the terminal when standard input is one (y or yes answers
// Yes), else answered No. There are no dialogs: the open dialog and the folder browser give ""
// (cancel); the Save As dialog, the first time it is asked for a file, gives the default name
// beside the source file, and after a declined overwrite "" (there is no other name to offer).
// Window operations do nothing; the half-second wait returns at once (there is no window to
// repaint); the finished workbook is not opened: what it does not override is the silent front
// end's.
class CliFrontend final : public SilentFrontend {
public:
    CliFrontend(CliStreams& streams, ProgressDisplay display, OverwriteAnswer overwrite,
                FileInMessages fileInMessages = FileInMessages::Omitted);

    // The run whose current file the progress bar names and the Save As answer is placed beside.
    void SetRunState(const RunState& state) { m_state = &state; }
    // Erases the progress bar line if one is drawn.
    void EndProgressLine();
    // Draws the bar again at its value, naming the run's current file (with the bar display only).
    void RedrawProgress();
    // Why the last Save As gave no name ("" when none was refused: the name has no period), or
    // why the last file's workbook was not written (ExplainWrittenInRun), and forgets it, so the
    // next file starts without one.
    std::string TakeRefusedOutput() { return std::exchange(m_refused, std::string()); }
    // The text of the last error box (a failure message, "Can't be saved."), "" when none was
    // shown since the last call, and forgets it.
    std::string TakeLastError() { return std::exchange(m_lastError, std::string()); }
    // The last error box of a file converted on a worker thread, handed on for TakeLastError.
    void PassLastError(std::string text) { m_lastError = std::move(text); }
    // A batch on worker threads asks each file's Save As on a front end of its own: the answer of
    // the file just completed is handed on here, for TakeRefusedOutput as in a batch in order.
    void PassRefusedOutput(std::string reason) { m_refused = std::move(reason); }
    // Called before a question is asked on the terminal: a file converted beside others waits
    // there until the files before it are done and its messages so far are shown. false: the batch
    // stopped before the file's turn came; the question is not asked and the answer is No.
    void SetTerminalTurn(std::function<bool()> turn) { m_terminalTurn = std::move(turn); }

    void SetStatusText(std::string_view text) override;
    void SetProgressRange(int minimum, int maximum) override;
    int ProgressMaximum() const override { return m_maximum; }
    void SetProgressValue(int value) override;

    void ShowMessage(std::string_view text, std::string_view title, MessageIcon icon) override;
    void ShowFailure(const FailureBox& box) override;
    bool AskYesNo(std::string_view text, std::string_view title) override;

    std::string GetSaveAsFilename(std::string_view initialName, std::string_view filter, int filterIndex,
                                  std::string_view title, SaveAsAsk ask) override;
    // Leaves "NAME.xlsx was written from OTHER in this run" for TakeRefusedOutput.
    void ExplainWrittenInRun(std::string_view source, std::string_view workbook, std::string_view otherSource) override;

private:
    void DrawBar();
    std::string CurrentSource() const;

    CliStreams& m_streams;
    ProgressDisplay m_display;
    OverwriteAnswer m_overwrite;
    FileInMessages m_fileInMessages;
    const RunState* m_state = nullptr;
    int m_maximum = 0;
    int m_value = 0;
    std::size_t m_barLength = 0; // characters of the bar line on screen, 0 when none is drawn
    std::string m_refused;
    std::string m_lastError;
    std::function<bool()> m_terminalTurn;
};

// text on one line: each run of CR and LF characters becomes one blank.
std::string OneLine(std::string_view text);

// text with CR LF and lone CR turned into LF.
std::string WithNewlines(std::string_view text);

} // namespace vantrel::cli
