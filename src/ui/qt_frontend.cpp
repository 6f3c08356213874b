#include "ui/qt_frontend.h"

#include "ui/main_window.h"
#include "ui/qt_text.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cmath>

namespace vantrel::ui {

QtFrontend::QtFrontend(Form1& window, const AppSettings& settings, std::unique_ptr<ModalDialogs> dialogs)
    : m_window(window), m_settings(settings),
      m_dialogs(dialogs != nullptr ? std::move(dialogs) : std::make_unique<QtDialogs>(window)) {}

void QtFrontend::SetFileListSource(std::function<std::vector<std::string>()> names) {
    m_fileNames = std::move(names);
}

void QtFrontend::SetStatusText(std::string_view text) {
    m_window.SetStatusText(ToQString(text));
}

void QtFrontend::SetProgressRange(int minimum, int maximum) {
    m_window.SetProgressRange(minimum, maximum);
}

int QtFrontend::ProgressMaximum() const {
    return m_window.ProgressMaximum();
}

void QtFrontend::SetProgressValue(int value) {
    m_window.SetProgressValue(value);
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
    return m_dialogs->GetOpenFilename(filter, filterIndex, title, initialDir);
}

std::string QtFrontend::GetSaveAsFilename(std::string_view initialName, std::string_view filter, int filterIndex,
                                          std::string_view title) {
    return m_dialogs->GetSaveAsFilename(initialName, filter, filterIndex, title);
}

std::string QtFrontend::BrowseForFolder() {
    return m_dialogs->BrowseForFolder();
}

void QtFrontend::HideMainWindow() {
    m_window.HideMainWindow();
}

void QtFrontend::ShowMainWindow() {
    m_window.ShowMainWindow(m_settings.AlwaysOnTop == 0 ? WindowBand::Ordinary : WindowBand::Topmost);
}

void QtFrontend::SetMainControlsEnabled(bool enabled) {
    m_window.SetMainControlsEnabled(enabled);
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
    m_dialogs->OpenWithDesktop(path);
}

void QtFrontend::WaitWithEvents(double seconds) {
    if (!(seconds > 0)) {
        return;
    }
    const auto total = static_cast<qint64>(std::ceil(seconds * 1000.0));
    // QElapsedTimer runs on a monotonic clock, so a wait across midnight or a clock change still
    // lasts as long as asked.
    QElapsedTimer clock;
    clock.start();
    for (qint64 left = total; left > 0; left = total - clock.elapsed()) {
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(left), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

} // namespace vantrel::ui
