#pragma once

#include "run/frontend.h"
#include "settings/app_settings.h"

#include <functional>
#include <string>
#include <vector>

namespace vantrel::ui {

class Form1;

// The desktop implementation of the front-end port, over the main window. Message boxes and
// file dialogs are modal and parented to the main window (the open dialog and the folder
// browser, shown while the window is hidden, have no parent). Status, progress and percentage
// repaint at once and process no events; WaitWithEvents is the only place that lets the event
// loop run.
class QtFrontend final : public Frontend {
public:
    // settings: AlwaysOnTop decides the band each ShowMainWindow places the window in.
    QtFrontend(Form1& window, const AppSettings& settings);

    // Where FileListChanged takes the list's lines from (the names of the listed files, in
    // order). Without a source FileListChanged leaves the list as it is.
    void SetFileListSource(std::function<std::vector<std::string>()> names);

    void SetStatusText(std::string_view text) override;
    void SetProgressRange(int minimum, int maximum) override;
    int ProgressMaximum() const override;
    void SetProgressValue(int value) override;
    void SetPercentText(std::string_view text) override;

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
    std::string BrowseForFolder() override;

    void HideMainWindow() override;
    void ShowMainWindow() override;
    void SetMainControlsEnabled(bool enabled) override;
    void FileListChanged() override;

    // Opens the workbook with the desktop's default application for its type.
    void ShowFinishedWorkbook(const std::string& path) override;
    void WaitWithEvents(double seconds) override;

private:
    Form1& m_window;
    const AppSettings& m_settings;
    std::function<std::vector<std::string>()> m_fileNames;
};

} // namespace vantrel::ui
