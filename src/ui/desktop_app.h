#pragma once

#include "run/output_path.h"
#include "run/pipeline.h"
#include "run/program_info.h"
#include "ui/file_drop.h"
#include "ui/main_window.h"
#include "ui/modal_dialogs.h"
#include "ui/options_dialog.h"
#include "ui/qt_frontend.h"
#include "ui/window_state.h"

#include <QList>
#include <QStringList>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::ui {

// What the desktop application is started with; the defaults are the installed program's.
struct DesktopSetup {
    // Home of "Data.ini" and "Log.txt".
    std::filesystem::path programDir = ProgramDirectory();
    // Where the open dialog starts and the Save As dialog's default name points.
    std::string dialogInitialDir = vantrel::DialogInitialDir();
    // The version the workbook engine reports.
    int engineVersion = kEngineMajorVersion;
    // Message boxes, file dialogs and opening a finished workbook; null: the real ones.
    std::unique_ptr<ModalDialogs> dialogs;
    // Where the window keeps its size and place and the file dialogs their layouts between runs;
    // "" keeps them for this run only.
    QString windowStateFile = WindowState::UserFile();
};

// Exit statuses of the desktop program.
enum DesktopExitStatus : int {
    kDesktopExitEnded = 0,  // "End(&X)" or the window closed
    kDesktopExitFailed = 1, // a conversion failed, or an unexpected failure reached the top level
};

// The desktop program: the main window, its front end, the Options dialog and the conversion run,
// and what every command of the window does. A QApplication must exist for its whole life.
//
// The program ends only through EndProgram: "End(&X)" and closing the window (status 0, settings
// not saved), a run whose failure path ran (status 1, after the failure box), and any exception
// that reaches a command of the window (possible only with DebugMode on, or when memory runs
// out): its description is shown in the "Error Message" box, then status 1. Closing the window
// during a run stops the run after the file being converted (its workbook saved complete, the
// status line saying so), then ends the program as "End(&X)" does.
//
// The file dialogs start where the user was: "Add file" in the folder of the last file listed in
// this program's life, else of the last file converted, else the home folder; Save As in the Save
// Directory when one is set, else beside the source; "Browse..." at the Save Directory.
//
// Start, and the files named on the command line, first check a Save Directory that the run would
// save into without asking: one that does not exist or takes no new file is named in the error
// box with the reason, nothing is converted and the list stays. During a run the caption says
// which file of how many is being converted.
//
// Dropping files adds them as "Add file" does, a dropped folder standing for the measurement files
// directly inside it in name order (ExpandDroppedFolders). An addition that overflows the list (a
// drop, a command line) shows one box for all the files left out; a drop's box comes once the drop
// has been answered, so that the drag's source is not kept waiting on it. A change of the list by
// the user clears the note above the status line, which spoke of the list before.
//
// The main window's size and place are those it had when the program last ended (WindowState).
class DesktopApp {
public:
    explicit DesktopApp(DesktopSetup setup = {});
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;
    ~DesktopApp();

    // The application's name, version, desktop file name and window icon; hiding the last window
    // (around the dialogs) never ends the program. Call once after creating the QApplication.
    static void ConfigureApplication();

    // The whole program with POSIX arguments (each one a path): Start, then the event loop until
    // the program ends. Returns the exit status.
    int Run(std::span<const std::string> arguments);
    // The same with one Windows command-line text (the paths after the program's name), split by
    // the drive-letter rule.
    int RunWithCommandLineText(std::string_view text);

    // The start-up: settings reset and "Data.ini" read, the debug option hidden, the arguments
    // listed, the window shown (topmost when AlwaysOnTop) with the output directory and auto-save
    // box of the settings, the run state reset, the listed files converted before the user can
    // touch the window, and the list emptied. A Save Directory that cannot take them (see Start)
    // converts nothing and leaves them listed. Returns the exit status when the program ended
    // meanwhile (a failed run, or the window closed during it), otherwise nothing: the window is
    // idle, waiting for the user.
    std::optional<int> Start(std::span<const std::string> arguments);
    std::optional<int> StartWithCommandLineText(std::string_view text);

    // Set once the program has been told to end.
    std::optional<int> ExitStatus() const { return m_exitStatus; }

    MainWindow& Window() { return m_window; }
    OptionsDialog& Options() { return m_options; }
    QtFrontend& UserInterface() { return m_frontend; }
    ConversionRun& Conversion() { return m_run; }
    // Whether the Options dialog shows "Debug Mode": toggled by Ctrl-drops on the file list.
    DebugOption DebugOptionVisible() const { return m_debugOption; }

private:
    template <typename ListFiles> std::optional<int> StartWith(ListFiles listFiles);
    // The status Start ended the program with, or else the event loop's.
    int RunAfterStart(std::optional<int> ended);
    void Connect();
    // Runs a command of the window; an exception leaving it ends the program (see the class).
    template <typename Command> void Guarded(Command command);
    void EndProgram(int status);
    void ShowOutputChoice();
    OutputChoice WindowOutputChoice() const;
    // Whether a run with choice can start: saving into the directory without asking needs one that
    // exists and takes new files. Otherwise the error box names the directory and why, and nothing
    // is converted; the list stays.
    bool SaveDirectoryUsable(const OutputChoice& choice);
    void SaveSettingsFile();
    // A run has ended without failing: the program ends when it was closed meanwhile.
    void AfterRun();
    // The window was closed during a run: the run stops once its current file is saved, and the
    // status line says so.
    void EndAfterRun();
    // The source of the file at index: the listed one, or the one chosen for an empty list.
    std::string SourceAt(std::int32_t index);
    // SourceAt the file being converted.
    std::string CurrentSource();
    // The folder "Add file" starts in.
    std::string AddFileFolder();
    std::string SaveAsStart(std::string_view initialName);
    // Remembers the folder of the last listed file when the list has grown past countBefore.
    void NoteAddedFiles(std::int32_t countBefore);
    void FileEnded(std::int32_t index, RunOutcome outcome);
    // Runs a command that may change the list; when it did, the note of the last run is cleared.
    template <typename Edit> void EditList(Edit edit);
    // The caption for a run of the listed files about to start.
    void CaptionRunStart();

    void AddFile();
    void RemoveSelected(const QList<int>& rows);
    void RemoveAll();
    void Browse();
    void StartConversion();
    void SaveMainWindowChoice();
    void OpenOptions();
    void ShowEngineVersion();
    void FilesDropped(const QStringList& paths, DropTarget target, DropKeys keys);
    // The major version of a separate engine application; nothing when it cannot be had (with
    // DebugMode on the failure is not caught).
    std::optional<int> EngineMajorVersion();

    MainWindow m_window;
    WindowState m_windowState;
    // Built before the front end it is given: it only keeps the reference until a run starts.
    ConversionRun m_run;
    QtFrontend m_frontend;
    OptionsDialog m_options;
    DebugOption m_debugOption = DebugOption::Hidden;
    std::string m_lastAddedFolder;
    std::string m_lastConvertedFolder;
    std::optional<int> m_exitStatus;
};

// The text after the program's name in a Windows command line: a quoted name ends at its
// closing quote, an unquoted one at the first blank; the blanks after it are skipped.
// "\"C:\\Program Files\\vantrel.exe\" C:\\a.xml" gives "C:\\a.xml".
std::string_view CommandLineTextAfterProgramName(std::string_view commandLine);

// What the program was started with, as UTF-8: the arguments after the program's name (Qt's
// own options removed); on Windows also the command-line text after the program's name.
std::vector<std::string> ProgramArguments();
#ifdef _WIN32
std::string ProgramCommandLineText();
#endif

} // namespace vantrel::ui
