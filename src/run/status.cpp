#include "run/status.h"

#include "common/file_bytes.h"
#include "run/path_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>
#include <utility>

namespace vantrel {

LogWriteError::LogWriteError(const std::filesystem::path& logFile, std::string_view reason)
    : std::runtime_error("Can not write the log file " + Utf8FromPath(logFile) + ": it " + std::string(reason)) {}

std::string AppendLogLines(const std::filesystem::path& logFile, std::string_view lines) {
    if (lines.empty()) {
        return {};
    }
    return AppendToRegularFile(logFile, lines);
}

std::locale UserLocale() {
    try {
        return std::locale("");
    } catch (const std::runtime_error&) {
        return std::locale::classic();
    }
}

std::string FormatLogLine(const std::tm& when, std::string_view text, const std::locale& locale) {
    // Removing CR LF pairs, then lone LFs, then lone CRs leaves the same text as dropping every CR
    // and LF: the pieces of a multi-line message are joined directly.
    std::string flat(text);
    flat.erase(std::remove_if(flat.begin(), flat.end(), [](char c) { return c == '\r' || c == '\n'; }), flat.end());
    return FormatDateAndTime(when, locale) + " " + flat + "\r\n";
}

std::string FormatPercentLabel(double percent) {
    const long long whole = std::llround(percent);
    return (whole == 0 ? std::string() : std::to_string(whole)) + "%";
}

StatusChannel::StatusChannel(Frontend& frontend, RunState& state, const AppSettings& settings,
                             std::filesystem::path programDir, const Clock& clock, const std::locale& logLocale)
    : m_frontend(frontend), m_state(state), m_settings(settings), m_programDir(std::move(programDir)), m_clock(clock),
      m_logLocale(logLocale) {}

void StatusChannel::SetSpreadsheetStatusBar(std::function<void(std::string_view)> hook) {
    m_statusBar = std::move(hook);
}

StatusChannel::ConversionScope::ConversionScope(ConversionScope&& other) noexcept
    : m_channel(std::exchange(other.m_channel, nullptr)), m_previous(other.m_previous) {}

StatusChannel::ConversionScope::~ConversionScope() {
    if (m_channel != nullptr) {
        m_channel->m_inConversion = m_previous;
    }
}

StatusChannel::ConversionScope StatusChannel::EnterConversion() {
    const bool previous = std::exchange(m_inConversion, true);
    return ConversionScope(*this, previous);
}

void StatusChannel::ShowStatus(std::string_view text) {
    ShowStatus(text, Logging::Allowed);
}

void StatusChannel::ShowStatus(std::string_view text, Logging logging) {
    if (m_inConversion) {
        StopIfRequested(m_stop);
    }
    m_frontend.SetStatusText(text);
    if (m_statusBar) {
        if (m_inConversion) {
            m_statusBar(text);
        } else {
            // Outside a conversion ("Finish", an error box of the window) a status bar that cannot
            // be reached only loses this one text.
            try {
                m_statusBar(text);
            } catch (const std::exception&) {
            }
        }
    }
    if (m_settings.LogEnabled != 0 && logging == Logging::Allowed) {
        AppendLog(text);
    }
    StepProgress();
}

void StatusChannel::StepProgress() {
    if (!m_inRun) {
        return;
    }
    if (m_state.ProgressCount < std::numeric_limits<std::int16_t>::max()) {
        ++m_state.ProgressCount;
    }
    const int count = m_state.ProgressCount;
    if (m_frontend.ProgressMaximum() < count) {
        return;
    }
    m_frontend.SetProgressValue(count);
    const double percent = m_state.FileCount < 1
                               ? count * 100.0 / kProgressStepsPerFile
                               : static_cast<double>(count) / m_state.FileCount * 100.0 / kProgressStepsPerFile;
    m_frontend.SetPercentText(FormatPercentLabel(percent));
}

void StatusChannel::AppendLog(std::string_view text) {
    std::error_code error;
    if (!std::filesystem::is_directory(m_programDir, error)) {
        // The status update that follows this box must not come back here, or a missing
        // directory would show its box for ever.
        ShowError(kMissingDirectoryText, Logging::Suppressed);
        return;
    }
    const std::string line = FormatLogLine(m_clock.LocalNow(), text, m_logLocale);
    // A held line waits for its file's turn, but the log is opened now all the same, so that a
    // log that cannot be opened fails the conversion as it does when lines go straight in.
    const std::string problem = AppendToRegularFile(LogFilePath(), m_holdLog ? std::string_view() : line);
    if (problem.empty()) {
        if (m_holdLog)
            m_heldLog += line;
    } else if (m_inConversion) {
        throw LogWriteError(LogFilePath(), problem);
    }
}

void StatusChannel::ShowError(std::string_view text) {
    ShowError(text, Logging::Allowed);
}

void StatusChannel::ShowError(std::string_view text, Logging logging) {
    m_frontend.ShowMessage(text, kErrorBoxTitle, MessageIcon::Critical);
    ShowStatus(text, logging);
}

void StatusChannel::ShowFailure(const FailureBox& box) {
    m_frontend.ShowFailure(box);
    ShowStatus(box.StatusText());
}

void StatusChannel::WaitWithEvents(double seconds) {
    m_frontend.WaitWithEvents(seconds);
}

std::filesystem::path StatusChannel::LogFilePath() const {
    return m_programDir / std::string(kLogFileName);
}

} // namespace vantrel
