#include "ui/qt_frontend.h"

#include "ui/main_window.h"
#include "ui/qt_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cmath>
#include <utility>

namespace vantrel::ui {

QtFrontend::QtFrontend(MainWindow& window, const AppSettings& settings, std::unique_ptr<ModalDialogs> dialogs)
    : m_window(window), m_settings(settings),
      m_dialogs(dialogs != nullptr ? std::move(dialogs) : std::make_unique<QtDialogs>(window)), m_taskbar(window) {}

void QtFrontend::SetFileListSource(std::function<std::vector<std::string>()> names) {
    m_fileNames = std::move(names);
}

void QtFrontend::SetSaveAsStart(std::function<std::string(std::string_view initialName)> start) {
    m_saveAsStart = std::move(start);
}

void QtFrontend::RequestStop() {
    m_stop = Stop::Requested;
    if (m_waitLoop != nullptr) {
        m_waitLoop->quit();
    }
}

bool QtFrontend::Running() const {
    return m_window.Controls() == MainControls::Disabled;
}

void QtFrontend::SetStatusText(std::string_view text) {
    m_window.SetStatusText(ToQString(text));
    if (Running()) {
        // Whatever the window system has sent since the last step: exposes, resizes, moves, a
        // close request. The locked window drops the user's input among them.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

void QtFrontend::SetProgressRange(int minimum, int maximum) {
    m_window.SetProgressRange(minimum, maximum);
}

int QtFrontend::ProgressMaximum() const {
    return m_window.ProgressMaximum();
}

void QtFrontend::SetProgressValue(int value) {
    m_window.SetProgressValue(value);
    m_taskbar.Show(value, m_window.ProgressMaximum());
}

void QtFrontend::SetPercentText(std::string_view text) {
    m_window.SetPercentText(ToQString(text));
}

void QtFrontend::ShowMessage(std::string_view text, std::string_view title, MessageIcon icon) {
    m_dialogs->ShowMessage(text, title, icon);
}

bool QtFrontend::AskYesNo(std::string_view text, std::string_view title) {
    return m_dialogs->AskYesNo(text, title);
}

std::string QtFrontend::GetOpenFilename(std::string_view filter, int filterIndex, std::string_view title,
                                        std::string_view initialDir) {
    std::string chosen = m_dialogs->GetOpenFilename(filter, filterIndex, title, initialDir);
    if (Running()) {
        m_chosenSource = chosen;
    }
    return chosen;
}

std::string QtFrontend::GetSaveAsFilename(std::string_view initialName, std::string_view filter, int filterIndex,
                                          std::string_view title, SaveAsAsk ask) {
    // After a declined overwrite the dialog offers the name the user declined.
    const std::string start =
        m_saveAsStart && ask == SaveAsAsk::FirstName ? m_saveAsStart(initialName) : std::string(initialName);
    return m_dialogs->GetSaveAsFilename(start, filter, filterIndex, title);
}

std::string QtFrontend::BrowseForFolder() {
    return m_dialogs->BrowseForFolder(ToStdString(m_window.OutputDirectoryText()));
}

void QtFrontend::HideMainWindow() {
    m_window.HideMainWindow();
}

void QtFrontend::ShowMainWindow() {
    m_window.ShowMainWindow(m_settings.AlwaysOnTop == 0 ? WindowBand::Ordinary : WindowBand::Topmost);
}

void QtFrontend::SetMainControlsEnabled(bool enabled) {
    if (!enabled) {
        // A new run: what was said of the last one no longer holds.
        m_window.SetStatusNote({});
        m_chosenSource.clear();
        ++m_runs;
    } else {
        m_taskbar.Clear();
    }
    m_window.SetMainControls(enabled ? MainControls::Enabled : MainControls::Disabled);
}

void QtFrontend::FileListChanged() {
    if (!m_fileNames) {
        return;
    }
    QStringList lines;
    for (const std::string& name : m_fileNames()) {
        lines << ToQString(name);
    }
    m_window.SetFileListLines(lines);
}

void QtFrontend::ShowFinishedWorkbook(const std::string& path) {
    // The user has asked to end the program: no other program starts for this file.
    if (m_stop == Stop::Requested) {
        return;
    }
    const QString note =
        QStringLiteral("Saved as %1. No program here opens workbooks: install a spreadsheet program to open it.")
            .arg(QDir::toNativeSeparators(ToQString(path)));
    m_dialogs->OpenWithDesktop(path, [this, note, run = m_runs](DesktopOpening opening) {
        if (opening == DesktopOpening::NoProgram && run == m_runs) {
            m_window.SetStatusNote(note);
        }
    });
}

void QtFrontend::ExplainQuietStop(std::string_view reason) {
    m_window.SetStatusNote(ToQString(reason));
}

void QtFrontend::WaitWithEvents(double seconds) {
    // The wait lets the user see the end of a run; one who asked to end the program has seen it,
    // also when the request comes during the wait.
    if (!(seconds > 0) || m_stop == Stop::Requested) {
        return;
    }
    const auto total = static_cast<qint64>(std::ceil(seconds * 1000.0));
    // QElapsedTimer runs on a monotonic clock, so a wait across midnight or a clock change still
    // lasts as long as asked.
    QElapsedTimer clock;
    clock.start();
    for (qint64 left = total; left > 0 && m_stop != Stop::Requested; left = total - clock.elapsed()) {
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(left), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        m_waitLoop = &loop;
        loop.exec();
        m_waitLoop = nullptr;
    }
}

} // namespace vantrel::ui
