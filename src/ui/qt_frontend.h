#pragma once

#include "run/frontend.h"
#include "settings/app_settings.h"
#include "ui/modal_dialogs.h"
#include "ui/taskbar_progress.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QEventLoop;

namespace vantrel::ui {

class MainWindow;

// The desktop implementation of the front-end port, over the main window. Message boxes, file
// dialogs and opening a finished workbook go through a ModalDialogs (see modal_dialogs.h).
//
// The conversion runs on the window's thread. Status, progress and percentage repaint at once;
// during a run (between SetMainControlsEnabled(false) and (true)) each status text also lets the
// event loop run once, so that the window repaints, resizes, moves and hears a close request
// between any two steps, while the locked window takes no user input (MainWindow::SetMainControls).
// The steps of the largest file are a few milliseconds apart, so a conversion needs no thread of
// its own for the window to stay alive. Outside a run no status text processes events: a command
// that shows one cannot be interrupted by the next command.
//
// The bar and the percentage show what they are told; the status channel tells them only during a
// run (StatusChannel::BeginRun). During a run the taskbar button shows the bar's progress too,
// where the platform has one (TaskbarProgress).
class QtFrontend final : public Frontend {
public:
    // settings: AlwaysOnTop decides the band each ShowMainWindow places the window in.
    // dialogs: null gives the real ones (QtDialogs over the window).
    QtFrontend(MainWindow& window, const AppSettings& settings, std::unique_ptr<ModalDialogs> dialogs = nullptr);

    // Where FileListChanged takes the list's lines from (the names of the listed files, in
    // order). Without a source FileListChanged leaves the list as it is.
    void SetFileListSource(std::function<std::vector<std::string>()> names);
    // Where the Save As dialog starts when the run offers a name of its own: given that name, the
    // one to show. Not asked after a declined overwrite, when the dialog starts from the name the
    // user chose. Without it the run's name is shown as it is.
    void SetSaveAsStart(std::function<std::string(std::string_view initialName)> start);

    // The user asked to end the program during the run: the batch stops after its current file
    // (StopRequested), that file's workbook is not opened on the desktop, and the wait at the end
    // of the run is over.
    void RequestStop();
    bool StopRequested() const { return m_stop == Stop::Requested; }
    // The last path the open dialog gave during a run: the source chosen for a run of an empty
    // list. "" before any.
    const std::string& ChosenSource() const { return m_chosenSource; }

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
                                  std::string_view title, SaveAsAsk ask) override;
    // Starts at the directory the window's Save Directory box shows.
    std::string BrowseForFolder() override;

    void HideMainWindow() override;
    void ShowMainWindow() override;
    void SetMainControlsEnabled(bool enabled) override;
    void FileListChanged() override;

    // Opens the workbook with the desktop's default application for its type (OpenWithDesktop);
    // when the desktop has none, the note above the status line says where the workbook is, unless
    // another run has started by the time the desktop tells.
    void ShowFinishedWorkbook(const std::string& path) override;
    void WaitWithEvents(double seconds) override;
    // Shown beside the status line until the next run starts.
    void ExplainQuietStop(std::string_view reason) override;

private:
    // During a run, between SetMainControlsEnabled(false) and (true).
    bool Running() const;

    MainWindow& m_window;
    const AppSettings& m_settings;
    std::unique_ptr<ModalDialogs> m_dialogs;
    TaskbarProgress m_taskbar;
    // Counts the runs started, so that a late answer of the desktop is not taken for a later run's.
    int m_runs = 0;
    std::function<std::vector<std::string>()> m_fileNames;
    std::function<std::string(std::string_view)> m_saveAsStart;
    enum class Stop { NotRequested, Requested };
    Stop m_stop = Stop::NotRequested;
    // The event loop WaitWithEvents runs; null outside it.
    QEventLoop* m_waitLoop = nullptr;
    std::string m_chosenSource;
};

} // namespace vantrel::ui
