#include "ui/modal_dialogs.h"

#include "ui/file_filter.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/object_names.h"
#include "ui/qt_text.h"
#include "ui/screen_area.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QSplitter>
#include <QTreeView>
#include <QUrl>

#include "common/windows_api.h"
#ifdef Q_OS_WIN
#include <shellapi.h>
#endif

#include <algorithm>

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
    // Leaves the switch to reach the final return, which also covers a value outside the
    // enumerators.
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

void PrepareBox(TitledMessageBox& box, std::string_view text, std::string_view title) {
    box.SetTitle(ToQString(title));
    // Paths and file contents end up in messages: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(WithDisplayLineBreaks(ToQString(text)));
}

void ApplyFilter(QFileDialog& dialog, std::string_view filter, int filterIndex) {
    const QStringList filters = ConvertFileFilter(filter);
    // With no usable filter the dialog keeps its own default, and filterIndex is ignored.
    if (filters.isEmpty()) {
        return;
    }
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(SelectedNameFilter(filters, filterIndex));
}

std::string ChosenPath(const QFileDialog& dialog, int result) {
    if (result != QDialog::Accepted) {
        return {};
    }
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? std::string() : ToStdString(QDir::toNativeSeparators(files.front()));
}

// Qt's own first size (624 x 412) cuts every column of the detail view; this one shows a long
// name beside its size, type and date.
QSize FirstFileDialogSize(const QWidget& dialog) {
    return QSize(960, 560).boundedTo(AvailableScreenArea(dialog).size() * 9 / 10);
}

// Columns wide enough for what they hold: a long name, "1023.9 KiB", the type of the files the
// dialogs are for as the desktop names it, and a date and time as the view writes them.
void WidenColumns(QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (view == nullptr) {
        return;
    }
    const QFontMetrics metrics(view->font());
    // Room for the header's padding and sort indicator.
    const int padding = metrics.horizontalAdvance(QStringLiteral("MMM"));
    int typeWidth = 0;
    const QMimeDatabase types;
    for (const char* file : {"a.xml", "a.csv", "a.xlsx", "a.xls"}) {
        const QString type = types.mimeTypeForFile(QLatin1String(file), QMimeDatabase::MatchExtension).comment();
        typeWidth = std::max(typeWidth, metrics.horizontalAdvance(type));
    }
    QHeaderView* header = view->header();
    header->resizeSection(0, metrics.horizontalAdvance(QStringLiteral("measurement_2024-12-28_run10.xml")) + padding);
    header->resizeSection(1, metrics.horizontalAdvance(QStringLiteral("1023.9 KiB")) + padding);
    header->resizeSection(2, typeWidth + padding);
    const QDateTime late(QDate(2024, 12, 28), QTime(23, 58, 58));
    header->resizeSection(3,
                          metrics.horizontalAdvance(QLocale::system().toString(late, QLocale::ShortFormat)) + padding);
    // The side bar's places get room for a folder name too.
    if (auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter")); splitter != nullptr) {
        const int sideBar = metrics.horizontalAdvance(QStringLiteral("measurements 2024")) + padding;
        splitter->setSizes({sideBar, std::max(0, dialog.width() - sideBar)});
    }
}

} // namespace

QtDialogs::QtDialogs(MainWindow& owner, WindowState* state)
    : m_owner(owner), m_ownState(state == nullptr ? std::make_unique<WindowState>(QString()) : nullptr),
      m_state(state != nullptr ? *state : *m_ownState), m_openers(std::make_unique<QObject>()) {}

QtDialogs::~QtDialogs() {
    // An opener still running (xdg-open waits for the program it started on some desktops) is no
    // longer listened to, and is stopped without a word; the program it started goes on.
    for (QProcess* opener : m_openers->findChildren<QProcess*>()) {
        opener->disconnect();
        opener->kill();
        opener->waitForFinished(1000);
    }
}

int QtDialogs::Exec(QDialog& dialog) {
    if (m_owner.Controls() == MainControls::Enabled) {
        return dialog.exec();
    }
    // A modal dialog would make Qt drop the window system's close request to the main window.
    dialog.setWindowModality(Qt::NonModal);
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    loop.exec(QEventLoop::DialogExec);
    return dialog.result();
}

int QtDialogs::ExecFileDialog(QFileDialog& dialog, FileDialogKind kind) {
    const FileDialogLayout& kept = m_state.FileDialog(kind);
    if (!kept.state.isEmpty() && dialog.restoreState(kept.state)) {
        dialog.resize(kept.size.boundedTo(AvailableScreenArea(dialog).size()));
    } else {
        dialog.resize(FirstFileDialogSize(dialog));
        WidenColumns(dialog);
    }
#ifdef Q_OS_WIN
    // The native dialog disables its owner, which takes no close request meanwhile anyway.
    const int result = dialog.exec();
#else
    const int result = Exec(dialog);
#endif
    m_state.SetFileDialog(kind, FileDialogLayout{dialog.size(), dialog.saveState()});
    return result;
}

void QtDialogs::ShowMessage(std::string_view text, std::string_view title, MessageIcon icon) {
    TitledMessageBox box(&m_owner);
    PrepareBox(box, text, title);
    box.setIcon(ToQtIcon(icon));
    box.setStandardButtons(QMessageBox::Ok);
    Exec(box);
}

bool QtDialogs::AskYesNo(std::string_view text, std::string_view title) {
    TitledMessageBox box(&m_owner);
    PrepareBox(box, text, title);
    box.setIcon(QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return Exec(box) == QMessageBox::Yes;
}

std::string QtDialogs::GetOpenFilename(std::string_view filter, int filterIndex, std::string_view title,
                                       std::string_view initialDir) {
    QFileDialog dialog(nullptr, ToQString(title));
    if (!initialDir.empty()) {
        dialog.setDirectory(QDir::fromNativeSeparators(ToQString(initialDir)));
    }
    dialog.setObjectName(QLatin1String(object_names::file_dialogs::kOpenDialog));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    ApplyFilter(dialog, filter, filterIndex);
    return ChosenPath(dialog, ExecFileDialog(dialog, FileDialogKind::Open));
}

std::string QtDialogs::GetSaveAsFilename(std::string_view initialName, std::string_view filter, int filterIndex,
                                         std::string_view title) {
    QFileDialog dialog(&m_owner, ToQString(title));
    dialog.setObjectName(QLatin1String(object_names::file_dialogs::kSaveAsDialog));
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
    return ChosenPath(dialog, ExecFileDialog(dialog, FileDialogKind::SaveAs));
}

std::string QtDialogs::BrowseForFolder(std::string_view startDir) {
    QFileDialog dialog(nullptr, QString(), QDir::fromNativeSeparators(ToQString(startDir)));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return ChosenPath(dialog, ExecFileDialog(dialog, FileDialogKind::Folder));
}

void QtDialogs::OpenWithDesktop(const std::string& path, std::function<void(DesktopOpening)> told) {
#if defined(Q_OS_WIN)
    // Above 32 the shell started a program for the file; SE_ERR_NOASSOC and the other codes below
    // say why it did not.
    const std::wstring file = QDir::toNativeSeparators(ToQString(path)).toStdWString();
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(reinterpret_cast<HWND>(m_owner.winId()), L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    told(result > 32 ? DesktopOpening::Opened : DesktopOpening::NoProgram);
#elif defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Qt's own call only says whether xdg-open started, not whether it found a program for the
    // file: its exit status does.
    auto* opener = new QProcess(m_openers.get());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    const auto tell = [opener, told](DesktopOpening opening) {
        told(opening);
        opener->deleteLater();
    };
    QObject::connect(opener, &QProcess::finished, m_openers.get(),
                     [tell](int exitCode, QProcess::ExitStatus exitStatus) {
                         tell(exitStatus == QProcess::NormalExit && exitCode == 0 ? DesktopOpening::Opened
                                                                                  : DesktopOpening::NoProgram);
                     });
    QObject::connect(opener, &QProcess::errorOccurred, m_openers.get(), [tell](QProcess::ProcessError error) {
        // A failure to start gets no finished signal; a crash gets one, answered there.
        if (error == QProcess::FailedToStart) {
            tell(DesktopOpening::NoProgram);
        }
    });
    opener->start(QStringLiteral("xdg-open"), {QDir::fromNativeSeparators(ToQString(path))});
#else
    told(QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::fromNativeSeparators(ToQString(path))))
             ? DesktopOpening::Opened
             : DesktopOpening::NoProgram);
#endif
}

} // namespace vantrel::ui
