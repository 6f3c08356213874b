/*
 * Runs message boxes and file dialogs that block until the user answers, and hands the answer back
 * as plain values. Text comes in as UTF-8 and is converted to QString; paths get forward slashes
 * on their way into Qt and native separators on their way out. The two message boxes share one
 * preparation step, and the open and save dialogs share the filter setup and the reading of the
 * result. A cancelled file or folder dialog yields an empty string, so callers test for that
 * rather than for an error.
 */
#include "ui/modal_dialogs.h"

#include "ui/file_filter.h"
#include "ui/message_box.h"
#include "ui/object_names.h"
#include "ui/qt_text.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QUrl>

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

void PrepareBox(MessageBox& box, std::string_view text, std::string_view title) {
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

// Blocks in exec; a cancel and an accepted but empty selection both give "". Only the first file
// counts.
std::string ChosenPath(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? std::string() : ToStdString(QDir::toNativeSeparators(files.front()));
}

} // namespace

void QtDialogs::ShowMessage(std::string_view text, std::string_view title, MessageIcon icon) {
    MessageBox box(&m_owner);
    PrepareBox(box, text, title);
    box.setIcon(ToQtIcon(icon));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool QtDialogs::AskYesNo(std::string_view text, std::string_view title) {
    MessageBox box(&m_owner);
    PrepareBox(box, text, title);
    box.setIcon(QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    // Escape and the title bar's close button report No as well, so true needs an explicit Yes.
    return box.exec() == QMessageBox::Yes;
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
    return ChosenPath(dialog);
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
    // The first extension in the pattern wins: "Books (*.xlsx *.xls)" gives "xlsx". "*.*" has no
    // word character after the dot, so it does not match and a typed name stays as it is. This
    // needs the filter selected by ApplyFilter above.
    if (suffix.hasMatch()) {
        dialog.setDefaultSuffix(suffix.captured(1));
    }
    const QString initial = QDir::fromNativeSeparators(ToQString(initialName));
    if (!initial.isEmpty()) {
        const QFileInfo info(initial);
        // If the folder is gone, the dialog keeps its own starting directory but still offers the
        // file name.
        if (info.absoluteDir().exists()) {
            dialog.setDirectory(info.absolutePath());
        }
        dialog.selectFile(info.fileName());
    }
    return ChosenPath(dialog);
}

std::string QtDialogs::BrowseForFolder(std::string_view startDir) {
    const QString folder =
        QFileDialog::getExistingDirectory(nullptr, QString(), QDir::fromNativeSeparators(ToQString(startDir)));
    return ToStdString(QDir::toNativeSeparators(folder));
}

bool QtDialogs::OpenWithDesktop(const std::string& path) {
    // fromLocalFile keeps characters such as '#' or '%' part of the path instead of URL syntax.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::fromNativeSeparators(ToQString(path))));
}

} // namespace vantrel::ui
