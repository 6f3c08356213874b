#pragma once

#include "run/frontend.h"

#include <string>
#include <string_view>

class QWidget;

namespace vantrel::ui {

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
    // Opens the file with the desktop's default application for its type; returns at once, false
    // when the desktop has no program to open it with.
    virtual bool OpenWithDesktop(const std::string& path) = 0;
};

// The real boxes and dialogs. Message boxes and the Save As dialog belong to owner (shown over
// the main window); the open dialog and the folder browser, shown while the main window is
// hidden, have no owner.
class QtDialogs final : public ModalDialogs {
public:
    explicit QtDialogs(QWidget& owner) : m_owner(owner) {}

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
    bool OpenWithDesktop(const std::string& path) override;

private:
    QWidget& m_owner;
};

} // namespace vantrel::ui
