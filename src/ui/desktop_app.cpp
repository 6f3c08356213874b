#include "ui/desktop_app.h"

#include "common/parse_number.h"
#include "run/file_list.h"
#include "run/run_control.h"
#include "settings/settings_file.h"
#include "ui/info_boxes.h"
#include "ui/qt_text.h"

#include <QApplication>
#include <QIcon>

#include <algorithm>
#include <exception>
#include <utility>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace vantrel::ui {

namespace {

// What the error box says about an exception that carries no description of its own.
constexpr std::string_view kUnknownFailureText = "An unexpected error occurred.";

} // namespace

DesktopApp::DesktopApp(DesktopSetup setup)
    : m_run(m_frontend, RunSetup{std::move(setup.programDir), std::move(setup.dialogInitialDir), setup.engineVersion}),
      m_frontend(m_window, m_run.Settings(), std::move(setup.dialogs)) {
    m_frontend.SetFileListSource([this] {
        const RunState& state = m_run.State();
        std::vector<std::string> names;
        names.reserve(static_cast<std::size_t>(state.FileCount));
        for (std::int32_t i = 0; i < state.FileCount; ++i) {
            names.push_back(state.FileList[static_cast<std::size_t>(i)].name);
        }
        return names;
    });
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

template <typename Command> void DesktopApp::Guarded(Command command) {
    // Events already queued when the program was told to end do nothing more.
    if (m_exitStatus) {
        return;
    }
    // Qt cannot carry an exception through its event handling: this is the top level.
    try {
        command();
    } catch (const std::exception& error) {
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

int DesktopApp::RunAfterStart(std::optional<int> ended) {
    if (ended) {
        return *ended;
    }
    const int status = QApplication::exec();
    return m_exitStatus.value_or(status);
}

std::optional<int> DesktopApp::Start(std::span<const std::string> arguments) {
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
        m_frontend.ShowMainWindow();
        ShowOutputChoice();
        m_window.WaitUntilOnScreen();
        // The window may have been closed meanwhile.
        if (m_exitStatus) {
            return;
        }
        // Resets the run state, then converts what the command line listed, if anything.
        if (m_run.RunCommandLineFiles() == RunOutcome::Failed) {
            EndProgram(kDesktopExitFailed);
            return;
        }
        ClearFileList(m_run.State(), m_frontend);
    });
    return m_exitStatus;
}

void DesktopApp::Connect() {
    // Each command runs guarded, with the arguments of the signal that asked for it.
    const auto on = [this](auto signal, auto command) {
        QObject::connect(&m_window, signal, &m_window, [this, command](auto&&... arguments) {
            Guarded([this, command, &arguments...] { (this->*command)(arguments...); });
        });
    };
    on(&Form1::AddFileRequested, &DesktopApp::AddFile);
    on(&Form1::RemoveSelectedRequested, &DesktopApp::RemoveSelected);
    on(&Form1::RemoveAllRequested, &DesktopApp::RemoveAll);
    on(&Form1::BrowseRequested, &DesktopApp::Browse);
    on(&Form1::StartRequested, &DesktopApp::StartConversion);
    on(&Form1::SaveRequested, &DesktopApp::SaveMainWindowChoice);
    on(&Form1::OptionsRequested, &DesktopApp::OpenOptions);
    on(&Form1::ExcelVersionRequested, &DesktopApp::ShowEngineVersion);
    on(&Form1::FilesDropped, &DesktopApp::FilesDropped);
    QObject::connect(&m_window, &Form1::EndRequested, &m_window, [this] { EndProgram(kDesktopExitEnded); });
    QObject::connect(&m_window, &Form1::ProgramVersionRequested, &m_window,
                     [this] { Guarded([this] { ShowProgramVersion(m_frontend); }); });
    QObject::connect(&m_window, &Form1::OsVersionRequested, &m_window,
                     [this] { Guarded([this] { ShowOsVersion(m_frontend); }); });

    m_options.SetSaveAction([this] { Guarded([this] { SaveSettingsFile(); }); });
    // After "Save" too, so that a changed AlwaysOnTop applies at once.
    QObject::connect(&m_options, &QDialog::finished, &m_window,
                     [this] { Guarded([this] { m_frontend.ShowMainWindow(); }); });
}

void DesktopApp::EndProgram(int status) {
    if (!m_exitStatus) {
        m_exitStatus = status;
    }
    // Also leaves a wait that processes events; before the event loop runs, Start reports it.
    QCoreApplication::exit(*m_exitStatus);
}

void DesktopApp::ShowOutputChoice() {
    const AppSettings& settings = m_run.Settings();
    m_window.SetOutputChoice(ToQString(settings.OutputDir), settings.AutoSaveToDir != 0);
}

OutputChoice DesktopApp::WindowOutputChoice() const {
    return OutputChoice{ToStdString(m_window.OutputDirectoryText()), m_window.AutoSaveChecked() ? 1 : 0};
}

void DesktopApp::SaveSettingsFile() {
    SaveSettings(m_run.Settings(), m_run.ProgramDir(),
                 [this](std::string_view text) { m_run.Status().ShowError(text); });
}

void DesktopApp::AddFile() {
    AddFileByDialog(m_run.State(), m_frontend, m_run.Status(), m_run.DialogInitialDir());
}

void DesktopApp::RemoveSelected(const QList<int>& rows) {
    const std::vector<int> lines(rows.begin(), rows.end());
    RemoveSelectedFiles(lines, m_run.State(), m_frontend);
}

void DesktopApp::RemoveAll() {
    ClearFileList(m_run.State(), m_frontend);
}

void DesktopApp::Browse() {
    BrowseForOutputDir(m_run.Settings(), m_frontend);
    // Also after a cancel: the boxes show the settings again, not what was typed.
    ShowOutputChoice();
}

void DesktopApp::StartConversion() {
    if (m_run.StartConversion(WindowOutputChoice()) == RunOutcome::Failed) {
        EndProgram(kDesktopExitFailed);
    }
}

void DesktopApp::SaveMainWindowChoice() {
    StoreMainWindowChoice(WindowOutputChoice(), m_run.Settings());
    SaveSettingsFile();
}

void DesktopApp::OpenOptions() {
    m_frontend.HideMainWindow();
    m_options.Open(m_run.Settings(), m_debugOption);
}

void DesktopApp::ShowEngineVersion() {
    ShowExcelVersion(m_frontend, EngineMajorVersion());
}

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
    for (const QString& path : paths) {
        AddSourceFile(ToStdString(path), m_run.State(), m_frontend, m_run.Status());
    }
    if (target == DropTarget::FileList && keys == DropKeys::CtrlAlone) {
        m_debugOption = m_debugOption == DebugOption::Hidden ? DebugOption::Visible : DebugOption::Hidden;
    }
}

std::string_view CommandLineTextAfterProgramName(std::string_view commandLine) {
    std::size_t end = 0;
    if (commandLine.starts_with('"')) {
        const std::size_t closing = commandLine.find('"', 1);
        end = closing == std::string_view::npos ? commandLine.size() : closing + 1;
    } else {
        end = std::min(commandLine.find(' '), commandLine.size());
    }
    std::string_view rest = commandLine.substr(end);
    const std::size_t first = rest.find_first_not_of(" \t");
    return first == std::string_view::npos ? std::string_view() : rest.substr(first);
}

std::vector<std::string> ProgramArguments() {
    QStringList arguments = QCoreApplication::arguments();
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
    return std::string(CommandLineTextAfterProgramName(commandLine));
}
#endif

} // namespace vantrel::ui
