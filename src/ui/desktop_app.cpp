#include "ui/desktop_app.h"

#include "common/parse_number.h"
#include "run/file_list.h"
#include "run/path_text.h"
#include "run/run_control.h"
#include "settings/settings_file.h"
#include "ui/info_boxes.h"
#include "ui/qt_text.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <utility>

#include "common/windows_api.h"

namespace vantrel::ui {

namespace {

// What the error box says about an exception that carries no description of its own.
constexpr std::string_view kUnknownFailureText = "An unexpected error occurred.";

} // namespace

DesktopApp::DesktopApp(DesktopSetup setup)
    : m_windowState(std::move(setup.windowStateFile)),
      m_run(m_frontend, RunSetup{.programDir = std::move(setup.programDir),
                                 .dialogInitialDir = std::move(setup.dialogInitialDir),
                                 .engineVersion = setup.engineVersion,
                                 .fileEnded = [this](std::int32_t index, RunOutcome outcome,
                                                     const std::string& /*workbook*/) { FileEnded(index, outcome); },
                                 .stopRequested = [this] { return m_frontend.StopRequested(); }}),
      m_frontend(m_window, m_run.Settings(),
                 setup.dialogs != nullptr ? std::move(setup.dialogs)
                                          : std::make_unique<QtDialogs>(m_window, &m_windowState)) {
    m_frontend.SetFileListSource([this] {
        const RunState& state = m_run.State();
        std::vector<std::string> names;
        names.reserve(static_cast<std::size_t>(state.FileCount));
        for (std::int32_t i = 0; i < state.FileCount; ++i) {
            names.push_back(state.FileList[static_cast<std::size_t>(i)].name);
        }
        return names;
    });
    m_frontend.SetSaveAsStart([this](std::string_view initialName) { return SaveAsStart(initialName); });
    Connect();
}

DesktopApp::~DesktopApp() = default;

void DesktopApp::ConfigureApplication() {
    QApplication::setApplicationName(ToQString(kProgramName));
    QApplication::setApplicationVersion(QStringLiteral("2.1"));
    QApplication::setDesktopFileName(QStringLiteral("vantrel"));
    // The executable carries the icon as a resource; the desktop menus use the installed copies.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/vantrel.png")));
    // The main window is hidden around dialogs; only closing it, "End(&X)" or a failure ends the
    // program.
    QApplication::setQuitOnLastWindowClosed(false);
}

// Runs a command unless the program is already ending. A failure shows its message first and then
// sets the failed status, so work queued behind it is skipped. Where guarded calls are nested, the
// innermost one handles the exception and the outer command carries on.
template <typename Command> void DesktopApp::Guarded(Command command) {
    // Events already queued when the program was told to end do nothing more.
    if (m_exitStatus) {
        return;
    }
    // Qt cannot carry an exception through its event handling: this is the top level.
    try {
        command();
    } catch (const std::exception& error) {
        // A view into the exception's own text, usable only while this handler runs.
        const std::string_view description = error.what();
        m_run.Status().ShowError(description.empty() ? kUnknownFailureText : description);
        EndProgram(kDesktopExitFailed);
    } catch (...) {
        m_run.Status().ShowError(kUnknownFailureText);
        EndProgram(kDesktopExitFailed);
    }
}

int DesktopApp::Run(std::span<const std::string> arguments) {
    return RunAfterStart(Start(arguments));
}

int DesktopApp::RunWithCommandLineText(std::string_view text) {
    return RunAfterStart(StartWithCommandLineText(text));
}

// A status from start-up is returned without entering the event loop. This matters because
// QCoreApplication::exit has no effect on a loop that has not started yet, so exec would go on
// waiting.
int DesktopApp::RunAfterStart(std::optional<int> ended) {
    if (ended) {
        return *ended;
    }
    const int status = QApplication::exec();
    // The stored status goes before the one exec returns, which counts only when the loop was left
    // without EndProgram.
    return m_exitStatus.value_or(status);
}

std::optional<int> DesktopApp::Start(std::span<const std::string> arguments) {
    // The span is captured without copying its strings; that holds because StartWith calls the
    // function before it returns.
    return StartWith(
        [this, arguments] { ParseCommandLineArguments(arguments, m_run.State(), m_frontend, m_run.Status()); });
}

std::optional<int> DesktopApp::StartWithCommandLineText(std::string_view text) {
    return StartWith([this, text] { ParseCommandLine(text, m_run.State(), m_frontend, m_run.Status()); });
}

template <typename ListFiles> std::optional<int> DesktopApp::StartWith(ListFiles listFiles) {
    Guarded([this, &listFiles] {
        m_run.LoadStartupSettings();
        m_debugOption = DebugOption::Hidden;
        listFiles();
        NoteAddedFiles(0);
        if (!m_windowState.MainWindowGeometry().isEmpty()) {
            // Qt brings a place off every screen now attached back onto one.
            m_window.restoreGeometry(m_windowState.MainWindowGeometry());
        }
        m_frontend.ShowMainWindow();
        ShowOutputChoice();
        m_window.WaitUntilOnScreen();
        // The window may have been closed meanwhile.
        if (m_exitStatus) {
            return;
        }
        if (m_run.State().FileCount > 0) {
            // The listed files wait in the window for a Save Directory that can take them.
            const AppSettings& settings = m_run.Settings();
            if (!SaveDirectoryUsable(OutputChoice{settings.OutputDir, settings.AutoSaveToDir})) {
                return;
            }
            CaptionRunStart();
        }
        // Resets the run state, then converts what the command line listed, if anything.
        if (m_run.RunCommandLineFiles() == RunOutcome::Failed) {
            EndProgram(kDesktopExitFailed);
            return;
        }
        ClearFileList(m_run.State(), m_frontend);
        AfterRun();
    });
    return m_exitStatus;
}

void DesktopApp::Connect() {
    // Each command runs guarded, with the arguments of the signal that asked for it.
    const auto on = [this](auto signal, auto command) {
        // The window is the context object, so the connection ends with it. The arguments are
        // passed on by reference, which works because the command finishes before the signal's
        // handler returns.
        QObject::connect(&m_window, signal, &m_window, [this, command](auto&&... arguments) {
            Guarded([this, command, &arguments...] { (this->*command)(arguments...); });
        });
    };
    on(&MainWindow::AddFileRequested, &DesktopApp::AddFile);
    on(&MainWindow::RemoveSelectedRequested, &DesktopApp::RemoveSelected);
    on(&MainWindow::RemoveAllRequested, &DesktopApp::RemoveAll);
    on(&MainWindow::BrowseRequested, &DesktopApp::Browse);
    on(&MainWindow::StartRequested, &DesktopApp::StartConversion);
    on(&MainWindow::SaveRequested, &DesktopApp::SaveMainWindowChoice);
    on(&MainWindow::OptionsRequested, &DesktopApp::OpenOptions);
    on(&MainWindow::ExcelVersionRequested, &DesktopApp::ShowEngineVersion);
    on(&MainWindow::FilesDropped, &DesktopApp::FilesDropped);
    // Not guarded, so a repeated request still reaches EndProgram and asks the event loop to exit
    // again.
    QObject::connect(&m_window, &MainWindow::EndRequested, &m_window, [this] { EndProgram(kDesktopExitEnded); });
    QObject::connect(&m_window, &MainWindow::EndAfterRunRequested, &m_window, [this] { EndAfterRun(); });
    QObject::connect(&m_window, &MainWindow::ProgramVersionRequested, &m_window,
                     [this] { Guarded([this] { ShowProgramVersion(m_frontend); }); });
    QObject::connect(&m_window, &MainWindow::OsVersionRequested, &m_window,
                     [this] { Guarded([this] { ShowOsVersion(m_frontend); }); });

    m_options.SetSaveAction([this] { Guarded([this] { SaveSettingsFile(); }); });
    // After "Save" too, so that a changed AlwaysOnTop applies at once.
    QObject::connect(&m_options, &QDialog::finished, &m_window,
                     [this] { Guarded([this] { m_frontend.ShowMainWindow(); }); });
}

void DesktopApp::EndProgram(int status) {
    if (!m_exitStatus) {
        m_exitStatus = status;
        m_windowState.SetMainWindowGeometry(m_window.saveGeometry());
    }
    // Also leaves a wait that processes events; before the event loop runs, Start reports it.
    QCoreApplication::exit(*m_exitStatus);
}

void DesktopApp::ShowOutputChoice() {
    const AppSettings& settings = m_run.Settings();
    // Any value other than 0 counts as on, while WindowOutputChoice gives back only 1 or 0. A
    // setting of 2 is therefore shown as on and read from the window as 1.
    m_window.SetOutputChoice(ToQString(settings.OutputDir), settings.AutoSaveToDir != 0 ? AutoSave::On : AutoSave::Off);
}

OutputChoice DesktopApp::WindowOutputChoice() const {
    return OutputChoice{ToStdString(m_window.OutputDirectoryText()), m_window.AutoSaveChoice() == AutoSave::On ? 1 : 0};
}

void DesktopApp::SaveSettingsFile() {
    // The returned status is not needed: SaveSettings has already shown its message on each
    // failing path, and the program goes on.
    SaveSettings(m_run.Settings(), m_run.ProgramDir(),
                 [this](std::string_view text) { m_run.Status().ShowError(text); });
}

void DesktopApp::AfterRun() {
    m_window.ShowFileInCaption(0, 0);
    if (m_frontend.StopRequested()) {
        EndProgram(kDesktopExitEnded);
    }
}

void DesktopApp::EndAfterRun() {
    // A second request changes nothing, so the note keeps the file name it was first given.
    if (m_frontend.StopRequested()) {
        return;
    }
    m_frontend.RequestStop();
    const std::string source = CurrentSource();
    const QString name = source.empty() ? QStringLiteral("the current file") : ToQString(FileNameOf(source));
    m_window.SetStatusNote(QStringLiteral("Closing once %1 is saved").arg(name));
}

// Gives the listed file's path for an index inside the list, and the front end's chosen source
// otherwise. With three files, 0 to 2 are listed, while -1 and 3 fall through.
std::string DesktopApp::SourceAt(std::int32_t index) {
    const RunState& state = m_run.State();
    if (index >= 0 && index < state.FileCount) {
        return state.FileList[static_cast<std::size_t>(index)].path;
    }
    return m_frontend.ChosenSource();
}

std::string DesktopApp::CurrentSource() {
    return SourceAt(m_run.State().CurrentIndex);
}

// The folder of the last added file goes before that of the last converted one; the configured
// folder serves until either is known.
std::string DesktopApp::AddFileFolder() {
    if (!m_lastAddedFolder.empty()) {
        return m_lastAddedFolder;
    }
    if (!m_lastConvertedFolder.empty()) {
        return m_lastConvertedFolder;
    }
    return m_run.DialogInitialDir();
}

std::string DesktopApp::SaveAsStart(std::string_view initialName) {
    const std::string& saveDirectory = m_run.State().RunOutputDir;
    // The run's output folder goes before the source's own. The string is made here because
    // CurrentSource returns a temporary that is gone after this statement.
    const std::string folder =
        !saveDirectory.empty() ? WithTrailingSeparator(saveDirectory) : std::string(FolderOf(CurrentSource()));
    if (folder.empty()) {
        return std::string(initialName);
    }
    // The name the run offers stays; only its folder moves.
    return folder + std::string(FileNameOf(initialName));
}

void DesktopApp::NoteAddedFiles(std::int32_t countBefore) {
    const RunState& state = m_run.State();
    // A cancelled dialog or a refused file leaves the count, and with it the remembered folder,
    // unchanged. When the count grows from 2 to 5, the entry at index 4 decides.
    if (state.FileCount > countBefore) {
        m_lastAddedFolder = FolderOf(state.FileList[static_cast<std::size_t>(state.FileCount - 1)].path);
    }
}

void DesktopApp::CaptionRunStart() {
    // A run of an empty list converts the one file chosen in the open dialog.
    m_window.ShowFileInCaption(1, std::max(m_run.State().FileCount, 1));
}

void DesktopApp::FileEnded(std::int32_t index, RunOutcome outcome) {
    const std::int32_t files = m_run.State().FileCount;
    if (index + 1 < files) {
        m_window.ShowFileInCaption(index + 2, files);
    }
    if (outcome != RunOutcome::Converted) {
        return;
    }
    const std::string source = SourceAt(index);
    if (!source.empty()) {
        m_lastConvertedFolder = FolderOf(source);
    }
}

template <typename Edit> void DesktopApp::EditList(Edit edit) {
    // Every change of the list adds or removes entries.
    const std::int32_t before = m_run.State().FileCount;
    edit();
    if (m_run.State().FileCount != before) {
        m_window.SetStatusNote({});
    }
}

void DesktopApp::AddFile() {
    EditList([this] {
        const std::int32_t before = m_run.State().FileCount;
        AddFileByDialog(m_run.State(), m_frontend, m_run.Status(), AddFileFolder());
        NoteAddedFiles(before);
    });
}

void DesktopApp::RemoveSelected(const QList<int>& rows) {
    const std::vector<int> lines(rows.begin(), rows.end());
    EditList([this, &lines] { RemoveSelectedFiles(lines, m_run.State(), m_frontend); });
}

void DesktopApp::RemoveAll() {
    EditList([this] { ClearFileList(m_run.State(), m_frontend); });
}

void DesktopApp::Browse() {
    BrowseForOutputDir(m_run.Settings(), m_frontend);
    // Also after a cancel: the boxes show the settings again, not what was typed.
    ShowOutputChoice();
}

bool DesktopApp::SaveDirectoryUsable(const OutputChoice& choice) {
    if (choice.autoSaveToDir == 0 || choice.directory.empty()) {
        return true;
    }
    const std::string problem = OutputDirProblem(choice.directory);
    if (problem.empty()) {
        return true;
    }
    m_run.Status().ShowError("The Save Directory can't be used.\r" + choice.directory + "\r" + problem +
                             "\rChoose another one with \"Browse...\", or clear its check box to be asked where "
                             "each workbook goes.");
    return false;
}

void DesktopApp::StartConversion() {
    const OutputChoice choice = WindowOutputChoice();
    if (!SaveDirectoryUsable(choice)) {
        return;
    }
    CaptionRunStart();
    if (m_run.StartConversion(choice) == RunOutcome::Failed) {
        EndProgram(kDesktopExitFailed);
        return;
    }
    AfterRun();
}

void DesktopApp::SaveMainWindowChoice() {
    // The window's choice has to reach the settings first, because SaveSettingsFile writes the
    // settings and not the window.
    StoreMainWindowChoice(WindowOutputChoice(), m_run.Settings());
    SaveSettingsFile();
}

void DesktopApp::OpenOptions() {
    // The window comes back through the dialog's finished signal, connected in Connect, whether
    // the options were saved or not.
    m_frontend.HideMainWindow();
    m_options.Open(m_run.Settings(), m_debugOption);
}

void DesktopApp::ShowEngineVersion() {
    ShowExcelVersion(m_frontend, EngineMajorVersion());
}

// Starts an engine only to read its version; a text of "16.0" gives 16. When DebugMode is 0, any
// failure becomes an empty result; otherwise it is thrown on to Guarded, which shows it and ends
// the program.
std::optional<int> DesktopApp::EngineMajorVersion() {
    const bool trapped = m_run.Settings().DebugMode == 0;
    try {
        const std::unique_ptr<excel::Application> application = m_run.Excel().NewApplication();
        return RoundToInt16(ParseNumber(application->Version()));
    } catch (...) {
        if (!trapped) {
            throw;
        }
        return std::nullopt;
    }
}

void DesktopApp::FilesDropped(const QStringList& paths, DropTarget target, DropKeys keys) {
    std::vector<SourceFile> files;
    for (const QString& path : ExpandDroppedFolders(paths)) {
        files.push_back(SourceFile{ToStdString(path)});
    }
    AddTally tally;
    EditList([this, &files, &tally] {
        const std::int32_t before = m_run.State().FileCount;
        tally = ListSourceFiles(files, m_run.State(), m_frontend);
        NoteAddedFiles(before);
    });
    if (tally.leftOut > 0) {
        // A box shown inside the drop would keep the drag's source (a file manager) waiting on it.
        QTimer::singleShot(0, &m_window, [this, leftOut = tally.leftOut] {
            Guarded([this, leftOut] { ShowLeftOutFiles(leftOut, m_run.Status()); });
        });
    }
    if (target == DropTarget::FileList && keys == DropKeys::CtrlAlone) {
        m_debugOption = m_debugOption == DebugOption::Hidden ? DebugOption::Visible : DebugOption::Hidden;
    }
}

// Skips the program name and the blanks after it: "C:\my tools\v.exe" a.txt, with the name in
// quotes, gives a.txt. A quoted name without a closing quote takes up the whole line, and the
// result is empty. The result points into commandLine and must not outlive it.
std::string_view CommandLineTextAfterProgramName(std::string_view commandLine) {
    std::size_t end = 0;
    if (commandLine.starts_with('"')) {
        const std::size_t closing = commandLine.find('"', 1);
        end = closing == std::string_view::npos ? commandLine.size() : closing + 1;
    } else {
        // Without a blank, find gives npos, the largest size; the smaller value is then the line's
        // length, and nothing is left over.
        end = std::min(commandLine.find(' '), commandLine.size());
    }
    std::string_view rest = commandLine.substr(end);
    const std::size_t first = rest.find_first_not_of(" \t");
    return first == std::string_view::npos ? std::string_view() : rest.substr(first);
}

std::vector<std::string> ProgramArguments() {
    QStringList arguments = QCoreApplication::arguments();
    // The first argument is the program itself; removeFirst must not be called on an empty list.
    if (!arguments.isEmpty()) {
        arguments.removeFirst();
    }
    std::vector<std::string> paths;
    paths.reserve(static_cast<std::size_t>(arguments.size()));
    for (const QString& argument : arguments) {
        paths.push_back(ToStdString(argument));
    }
    return paths;
}

#ifdef _WIN32
std::string ProgramCommandLineText() {
    const std::string commandLine = ToStdString(QString::fromWCharArray(GetCommandLineW()));
    // Copied into a string because the view points into the local commandLine.
    return std::string(CommandLineTextAfterProgramName(commandLine));
}
#endif

} // namespace vantrel::ui
