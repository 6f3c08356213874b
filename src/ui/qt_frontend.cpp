#include "ui/qt_frontend.h"

#include "ui/file_filter.h"
#include "ui/main_window.h"
#include "ui/qt_text.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QRegularExpression>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>

#include <cmath>

namespace vantrel::ui {

namespace {

QMessageBox::Icon ToQtIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

void PrepareBox(QMessageBox& box, std::string_view text, std::string_view title) {
    box.setWindowTitle(ToQString(title));
    // Paths and file contents end up in messages: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(WithDisplayLineBreaks(ToQString(text)));
}

void ApplyFilter(QFileDialog& dialog, std::string_view filter, int filterIndex) {
    const QStringList filters = ConvertFileFilter(filter);
    if (filters.isEmpty()) {
        return;
    }
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(SelectedNameFilter(filters, filterIndex));
}

std::string ChosenPath(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? std::string() : ToStdString(QDir::toNativeSeparators(files.front()));
}

} // namespace

QtFrontend::QtFrontend(Form1& window, const AppSettings& settings) : m_window(window), m_settings(settings) {}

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
    QMessageBox box(&m_window);
    PrepareBox(box, text, title);
    box.setIcon(ToQtIcon(icon));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool QtFrontend::AskYesNo(std::string_view text, std::string_view title) {
    QMessageBox box(&m_window);
    PrepareBox(box, text, title);
    box.setIcon(QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::string QtFrontend::GetOpenFilename(std::string_view filter, int filterIndex, std::string_view title,
                                        std::string_view initialDir) {
    // Shown while the main window is hidden: no owner.
    QFileDialog dialog(nullptr, ToQString(title));
    if (!initialDir.empty()) {
        dialog.setDirectory(QDir::fromNativeSeparators(ToQString(initialDir)));
    }
    dialog.setObjectName(QStringLiteral("OpenFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    ApplyFilter(dialog, filter, filterIndex);
    return ChosenPath(dialog);
}

std::string QtFrontend::GetSaveAsFilename(std::string_view initialName, std::string_view filter, int filterIndex,
                                          std::string_view title) {
    QFileDialog dialog(&m_window, ToQString(title));
    dialog.setObjectName(QStringLiteral("SaveAsDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    ApplyFilter(dialog, filter, filterIndex);
    // A name typed without an extension gets the selected filter's ("*.xlsx" gives "xlsx").
    const QRegularExpressionMatch suffix =
        QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(dialog.selectedNameFilter());
    if (suffix.hasMatch()) {
        dialog.setDefaultSuffix(suffix.captured(1));
    }
    const QString initial = QDir::fromNativeSeparators(ToQString(initialName));
    if (!initial.isEmpty()) {
        const QFileInfo info(initial);
        if (info.absoluteDir().exists()) {
            dialog.setDirectory(info.absolutePath());
        }
        dialog.selectFile(info.fileName());
    }
    return ChosenPath(dialog);
}

std::string QtFrontend::BrowseForFolder() {
    const QString folder = QFileDialog::getExistingDirectory(nullptr);
    return ToStdString(QDir::toNativeSeparators(folder));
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
    QDesktopServices::openUrl(QUrl::fromLocalFile(ToQString(path)));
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
