// The desktop application: the main window, the Options dialog and the Help boxes.
//
// Connected to the core later (marked "core:" below): the file list operations, Start, the
// settings file and the start-up sequence.

#include "run/program_info.h"
#include "settings/app_settings.h"
#include "ui/info_boxes.h"
#include "ui/main_window.h"
#include "ui/options_dialog.h"
#include "ui/qt_frontend.h"
#include "ui/qt_text.h"

#include <QApplication>
#include <QIcon>

namespace {

using namespace vantrel;
using namespace vantrel::ui;

// The workbook engine writes the 2007+ format and reports version "16.0".
constexpr int kEngineMajorVersion = 16;

// Everything the window's handlers share, owned by main for the life of the program.
struct DesktopApp {
    AppSettings settings; // core: ResetSettings, then LoadSettings from "Data.ini"
    Form1 window;
    QtFrontend frontend{window, settings};
    Form2 options; // loaded at start-up, hidden until "Option(&O)"
    // Whether the Options dialog shows "Debug Mode"; a Ctrl-drop on the list toggles it.
    // core: move next to the run state so that ResetSettings clears it.
    DebugOption debugOption = DebugOption::Hidden;

    void ShowOutputChoice() { window.SetOutputChoice(ToQString(settings.OutputDir), settings.AutoSaveToDir != 0); }

    void Browse() {
        frontend.HideMainWindow();
        const std::string folder = frontend.BrowseForFolder();
        if (!folder.empty()) {
            settings.OutputDir = folder;
            settings.AutoSaveToDir = 1;
        }
        frontend.ShowMainWindow();
        ShowOutputChoice();
    }

    void StoreMainWindowChoice() {
        settings.OutputDir = ToStdString(window.OutputDirectoryText());
        settings.AutoSaveToDir = window.AutoSaveChecked() ? 1 : 0;
    }

    void OpenOptions() {
        frontend.HideMainWindow();
        options.Open(settings, debugOption);
    }

    void FilesDropped(const QStringList& /*paths*/, DropTarget target, DropKeys keys) {
        // core: AddSourceFile for each path, in order, then frontend.FileListChanged().
        if (target == DropTarget::FileList && keys == DropKeys::CtrlAlone) {
            debugOption = debugOption == DebugOption::Hidden ? DebugOption::Visible : DebugOption::Hidden;
        }
    }

    void Connect() {
        QObject::connect(&window, &Form1::EndRequested, qApp, &QCoreApplication::quit);
        QObject::connect(&window, &Form1::BrowseRequested, &window, [this] { Browse(); });
        QObject::connect(&window, &Form1::SaveRequested, &window, [this] {
            StoreMainWindowChoice();
            // core: SaveSettings (writes "Data.ini").
        });
        QObject::connect(&window, &Form1::OptionsRequested, &window, [this] { OpenOptions(); });
        QObject::connect(&options, &QDialog::finished, &window, [this] { frontend.ShowMainWindow(); });
        // core: options.SetSaveAction(SaveSettings).
        QObject::connect(&window, &Form1::ProgramVersionRequested, &window, [this] { ShowProgramVersion(frontend); });
        QObject::connect(&window, &Form1::ExcelVersionRequested, &window,
                         [this] { ShowExcelVersion(frontend, kEngineMajorVersion); });
        QObject::connect(&window, &Form1::OsVersionRequested, &window, [this] { ShowOsVersion(frontend); });
        QObject::connect(
            &window, &Form1::FilesDropped, &window,
            [this](const QStringList& paths, DropTarget target, DropKeys keys) { FilesDropped(paths, target, keys); });
        // core: AddFileRequested -> AddFileByDialog; RemoveSelectedRequested(rows) ->
        // RemoveSelectedFiles; RemoveAllRequested -> ClearFileList (each then FileListChanged);
        // StartRequested -> StartConversion; frontend.SetFileListSource(the listed names).
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(ToQString(kProgramName));
    QApplication::setApplicationVersion(QStringLiteral("2.1"));
    QApplication::setDesktopFileName(QStringLiteral("vantrel"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/vantrel.png")));
    // The main window is hidden around dialogs; only closing it or "End(&X)" ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    DesktopApp app;
    app.Connect();
    // core: ParseCommandLine(the arguments) before showing; after showing, ResetRunState and,
    // when files were named, DisableMainControls, RunBatch, FinishRun; then ClearFileList.
    app.frontend.ShowMainWindow();
    app.ShowOutputChoice();
    return QApplication::exec();
}
