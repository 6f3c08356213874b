#pragma once

#include "run/frontend.h"
#include "ui/window_state.h"

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QDialog;
class QFileDialog;

namespace vantrel::ui {

class MainWindow;

// What became of handing a workbook to the desktop.
enum class DesktopOpening { Opened, NoProgram };

// The part of the desktop front end that waits for the user or leaves the program: message
// boxes, the file and folder dialogs, and handing a finished workbook to the desktop. QtFrontend
// asks all of it of one ModalDialogs, so that tests answer from a script and no box ever waits
// for a person. Texts are UTF-8; the contracts are those of the same-named Frontend calls.
class ModalDialogs {
public:
    virtual ~ModalDialogs() = default;

    virtual void ShowMessage(std::string_view text, std::string_view title, MessageIcon icon) = 0;
    virtual bool AskYesNo(std::string_view text, std::string_view title) = 0;
    virtual std::string GetOpenFilename(std::string_view filter, int filterIndex, std::string_view title,
                                        std::string_view initialDir) = 0;
    virtual std::string GetSaveAsFilename(std::string_view initialName, std::string_view filter, int filterIndex,
                                          std::string_view title) = 0;
    // The folder browser, starting at startDir ("" or a missing folder: where the platform starts it).
    virtual std::string BrowseForFolder(std::string_view startDir) = 0;
    // Opens the file with the desktop's default application for its type and returns at once;
    // told hears, now or later from the event loop, whether a program took it. It is not told
    // after the ModalDialogs is gone.
    virtual void OpenWithDesktop(const std::string& path, std::function<void(DesktopOpening)> told) = 0;
};

// The real boxes and dialogs. Message boxes and the Save As dialog belong to the main window
// (shown over it); the open dialog and the folder browser, shown while the main window is hidden,
// have no owner. While a run locks the main window the boxes and dialogs are not modal, so that
// the window system's request to close the main window still reaches it (the locked window takes
// no input of the user's anyway); otherwise they are modal.
//
// The file dialogs open at a size that shows their columns, within the screen, and then at the
// size and layout the user last left each kind at, kept in a WindowState.
class QtDialogs final : public ModalDialogs {
public:
    // state: where the file dialogs' layouts are kept; null keeps them for this object's life.
    explicit QtDialogs(MainWindow& owner, WindowState* state = nullptr);
    ~QtDialogs() override;

    // CR and CR LF in the text break lines; MessageIcon::None shows no icon.
    void ShowMessage(std::string_view text, std::string_view title, MessageIcon icon) override;
    // No icon; Yes and No buttons; closing the box counts as No.
    bool AskYesNo(std::string_view text, std::string_view title) override;
    // One existing file; the filter's pair filterIndex is selected at first.
    std::string GetOpenFilename(std::string_view filter, int filterIndex, std::string_view title,
                                std::string_view initialDir) override;
    // Starts in the directory of initialName with its file name filled in. Never asks about an
    // existing file itself: the caller does.
    std::string GetSaveAsFilename(std::string_view initialName, std::string_view filter, int filterIndex,
                                  std::string_view title) override;
    std::string BrowseForFolder(std::string_view startDir) override;
    // On Linux and other X11 or Wayland desktops the desktop's opener, xdg-open, is run and its
    // exit status read: any status but 0, or no xdg-open at all, is NoProgram. On Windows the
    // shell is asked (ShellExecuteW), which answers at once. Elsewhere Qt's own call decides.
    void OpenWithDesktop(const std::string& path, std::function<void(DesktopOpening)> told) override;

private:
    // Runs a dialog to its end: modal, or during a run not modal (see the class).
    int Exec(QDialog& dialog);
    // A file dialog of kind with its remembered layout, run to its end; the layout is kept after.
    int ExecFileDialog(QFileDialog& dialog, FileDialogKind kind);

    MainWindow& m_owner;
    std::unique_ptr<WindowState> m_ownState;
    WindowState& m_state;
    // Parent of the opener processes: its end disconnects them before they are stopped.
    std::unique_ptr<QObject> m_openers;
};

} // namespace vantrel::ui
