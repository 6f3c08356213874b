#pragma once

#include "run/frontend.h"
#include "settings/app_settings.h"
#include "ui/modal_dialogs.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantrel::ui {

class Form1;

// The desktop implementation of the front-end port, over the main window. Message boxes, file
// dialogs and opening a finished workbook go through a ModalDialogs (see modal_dialogs.h).
// Status, progress and percentage repaint at once and process no events; WaitWithEvents is the
// only place that lets the event loop run.
class QtFrontend final : public Frontend {
public:
    // settings: AlwaysOnTop decides the band each ShowMainWindow places the window in.
    // dialogs: null gives the real ones (QtDialogs owned by the window).
    QtFrontend(Form1& window, const AppSettings& settings, std::unique_ptr<ModalDialogs> dialogs = nullptr);

    // Where FileListChanged takes the list's lines from (the names of the listed files, in
    // order). Without a source FileListChanged leaves the list as it is.
    void SetFileListSource(std::function<std::vector<std::string>()> names);

    void SetStatusText(std::string_view text) override;
    void SetProgressRange(int minimum, int maximum) override;
    int ProgressMaximum() const override;
    void SetProgressValue(int value) override;
    void SetPercentText(std::string_view text) override;

    void ShowMessage(std::string_view text, std::string_view title, MessageIcon icon) override;
    bool AskYesNo(std::string_view text, std::string_view title) override;
    std::string GetOpenFilename(std::string_view filter, int filterIndex, std::string_view title,
                                std::string_view initialDir) override;
    std::string GetSaveAsFilename(std::string_view initialName, std::string_view filter, int filterIndex,
                                  std::string_view title) override;
    std::string BrowseForFolder() override;

    void HideMainWindow() override;
    void ShowMainWindow() override;
    void SetMainControlsEnabled(bool enabled) override;
    void FileListChanged() override;

    // Opens the workbook with the desktop's default application for its type (OpenWithDesktop).
    void ShowFinishedWorkbook(const std::string& path) override;
    void WaitWithEvents(double seconds) override;

private:
    Form1& m_window;
    const AppSettings& m_settings;
    std::unique_ptr<ModalDialogs> m_dialogs;
    std::function<std::vector<std::string>()> m_fileNames;
};

} // namespace vantrel::ui
