#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <array>

namespace vantrel::ui {

// The file dialogs whose size and layout are kept.
enum class FileDialogKind { Open, SaveAs, Folder };

// A file dialog's size and its own layout (QFileDialog::saveState: columns, side bar, view mode).
struct FileDialogLayout {
    QSize size;
    QByteArray state;
};

// What the desktop window keeps of itself from one run of the program to the next, beside the
// settings of "Data.ini" and apart from them: the main window's size and place and the file
// dialogs' layouts. It lives in an INI file in the user's own configuration folder, the platform's
// place for such state (UserFile()); a file that cannot be read or written only loses the state.
class WindowState {
public:
    // Reads file; "" keeps the state in memory for this run only.
    explicit WindowState(QString file);

    // Vantrel/window.ini in the user's configuration folder: ~/.config on Linux, %APPDATA% on
    // Windows.
    static QString UserFile();

    // As QWidget::saveGeometry gives it; empty before any.
    const QByteArray& MainWindowGeometry() const { return m_mainWindow; }
    void SetMainWindowGeometry(const QByteArray& geometry);

    // An invalid size and no state before the dialog was first closed.
    const FileDialogLayout& FileDialog(FileDialogKind kind) const;
    void SetFileDialog(FileDialogKind kind, const FileDialogLayout& layout);

private:
    void Write() const;

    QString m_file;
    QByteArray m_mainWindow;
    std::array<FileDialogLayout, 3> m_dialogs;
};

} // namespace vantrel::ui
