#pragma once

#include "common/stop_request.h"
#include "run/clock.h"
#include "run/frontend.h"
#include "run/run_state.h"
#include "settings/app_settings.h"

#include <ctime>
#include <filesystem>
#include <functional>
#include <locale>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace vantrel {

inline constexpr std::string_view kLogFileName = "Log.txt";
// Shown when the program's directory (home of the log and the settings) does not exist.
inline constexpr std::string_view kMissingDirectoryText = "Can not find Directory.";
// The line that ends each run in the log.
inline constexpr std::string_view kLogSeparator =
    "----------------------------------------------------------------------";
static_assert(kLogSeparator.size() == 70);

// Raised inside a conversion (see StatusChannel::EnterConversion) when "Log.txt" cannot be opened or
// written: the status text's stage has failed and the pipeline's failure path takes over. what()
// is "Can not write the log file PATH: it " and why (reason, as AppendToRegularFile gives it:
// "... : it is a FIFO (named pipe), not a file").
class LogWriteError : public std::runtime_error {
public:
    LogWriteError(const std::filesystem::path& logFile, std::string_view reason);
};

// Appends lines (whole log lines, as held by StatusChannel::HoldLogLines) to the log file, created
// when missing; only a regular file is written (AppendToRegularFile). "" when done (also for no
// lines), otherwise why not.
std::string AppendLogLines(const std::filesystem::path& logFile, std::string_view lines);

// The user's own locale (the environment's), or the classic one when the environment names a locale
// that is not installed.
std::locale UserLocale();

// One log line: the date in the system's short date format, a blank, the time in its long time
// format (FormatDateAndTime: on Windows the user's own, elsewhere the locale's %x and %X), a
// blank, text with every CR and LF removed, then CR LF.
std::string FormatLogLine(const std::tm& when, std::string_view text, const std::locale& locale);

// The percentage label for a percent value: rounded to a whole number (a half rounds away from zero,
// so 0.5 reads "1"), no leading zeros, nothing for 0; then "%". Thus 0.2 gives "%", 50 gives "50%".
std::string FormatPercentLabel(double percent);

// The single channel for status texts, progress steps, the log and the error box.
//
// Construct one per front end with the application's records; they must outlive the channel.
// The pipeline connects the spreadsheet's status bar with SetSpreadsheetStatusBar and wraps each
// conversion's stages in EnterConversion, leaving that scope before its failure path and FinishRun.
class StatusChannel {
public:
    StatusChannel(Frontend& frontend, RunState& state, const AppSettings& settings, std::filesystem::path programDir,
                  const Clock& clock, const std::locale& logLocale = UserLocale());

    // Every status text is also given to hook (the workbook application's status bar). Empty: none.
    void SetSpreadsheetStatusBar(std::function<void(std::string_view)> hook);

    // Asked by every status text inside a conversion: when it says stop, the text is not shown and
    // ShowStatus raises RunStopped, so that the file under way ends at its next stage. Empty: never.
    void SetStopRequest(StopRequest stop) { m_stop = std::move(stop); }

    // While the returned scope lives, a log or status-bar failure throws (LogWriteError for the log);
    // outside it the failed output is skipped and the run goes on. Scopes nest.
    class [[nodiscard]] ConversionScope {
    public:
        ConversionScope(ConversionScope&& other) noexcept;
        ConversionScope& operator=(ConversionScope&&) = delete;
        ~ConversionScope();

    private:
        friend class StatusChannel;
        ConversionScope(StatusChannel& channel, bool previous) : m_channel(&channel), m_previous(previous) {}
        StatusChannel* m_channel;
        bool m_previous;
    };
    ConversionScope EnterConversion();
    bool InConversion() const { return m_inConversion; }

    // Status line := text; the spreadsheet status bar := text; with LogEnabled nonzero AppendLog(text);
    // then StepProgress.
    void ShowStatus(std::string_view text);
    // A run is under way from BeginRun until EndRun (FinishRun ends it). Outside one nothing steps
    // the progress: an error box of an idle window or a problem found at start-up leaves the bar
    // and its label as the last run left them, and ProgressCount unchanged.
    void BeginRun() { m_inRun = true; }
    void EndRun() { m_inRun = false; }
    // In a run, ProgressCount + 1; while the bar's maximum is not passed, the bar shows ProgressCount
    // and the label its share of FileCount x 50 steps (of 50 steps for a list of none) as
    // FormatPercentLabel. Outside a run, nothing.
    void StepProgress();
    // Appends FormatLogLine(now, text) to "Log.txt" in the program directory (created when missing;
    // only a regular file, see AppendToRegularFile, so that a FIFO there cannot hold the run).
    // A missing directory shows kMissingDirectoryText in the error box and loses the line.
    // While lines are held (HoldLogLines), the log is opened for appending as a check that it can
    // be written, and the line is kept for TakeHeldLogLines instead.
    void AppendLog(std::string_view text);
    // From now on log lines are held instead of written.
    void HoldLogLines() { m_holdLog = true; }
    // The lines held so far, in order, each with its CR LF; the hold goes on.
    std::string TakeHeldLogLines() { return std::exchange(m_heldLog, std::string()); }
    // A critical box titled kErrorBoxTitle; once closed, ShowStatus(text).
    void ShowError(std::string_view text);
    // The failure box of a file (Frontend::ShowFailure); once closed, ShowStatus(box.StatusText()).
    void ShowFailure(const FailureBox& box);
    // Returns after the given time, the window processing events meanwhile.
    void WaitWithEvents(double seconds);

    std::filesystem::path LogFilePath() const;

private:
    enum class Logging { Allowed, Suppressed };
    void ShowStatus(std::string_view text, Logging logging);
    void ShowError(std::string_view text, Logging logging);

    Frontend& m_frontend;
    RunState& m_state;
    const AppSettings& m_settings;
    std::filesystem::path m_programDir;
    const Clock& m_clock;
    std::locale m_logLocale;
    std::function<void(std::string_view)> m_statusBar;
    StopRequest m_stop;
    bool m_inConversion = false;
    bool m_inRun = false;
    bool m_holdLog = false;
    std::string m_heldLog;
};

} // namespace vantrel
