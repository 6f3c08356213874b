// Not a test: renders the desktop program as a user meets it into PNG files, to look at the
// layout: the main window with three example files listed, during their conversion and after it,
// with a long note, the Options dialog and the colour palette. Run it under a real X server for the fonts and style
// of the desktop (xvfb-run -a ui_screenshots <output directory>).

#include "ui/colour_palette.h"
#include "ui/desktop_app.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>

using namespace vantrel;
using namespace vantrel::ui;

namespace {

// Lets the run go on without a person: each workbook is placed in the reports directory, and the
// window is pictured while the second file's Save As dialog would be up.
class PicturingDialogs final : public ModalDialogs {
public:
    PicturingDialogs(const QDir& out, QString reports) : m_out(out), m_reports(std::move(reports)) {}
    // The dialogs come before the window they picture.
    void SetWindow(QWidget& window) { m_window = &window; }

    void ShowMessage(std::string_view text, std::string_view title, MessageIcon) override {
        std::fprintf(stderr, "%.*s: %.*s\n", int(title.size()), title.data(), int(text.size()), text.data());
    }
    bool AskYesNo(std::string_view, std::string_view) override { return true; }
    std::string GetOpenFilename(std::string_view, int, std::string_view, std::string_view) override { return {}; }
    std::string GetSaveAsFilename(std::string_view initialName, std::string_view, int, std::string_view) override {
        if (++m_asked == 2 && m_window != nullptr) {
            m_window->grab().save(m_out.filePath(QStringLiteral("main-window-running.png")));
        }
        const QString name = QFileInfo(QString::fromStdString(std::string(initialName))).fileName();
        return QDir(m_reports).filePath(name).toStdString();
    }
    std::string BrowseForFolder(std::string_view) override { return {}; }
    void OpenWithDesktop(const std::string&, std::function<void(DesktopOpening)> told) override {
        told(DesktopOpening::Opened);
    }

private:
    QWidget* m_window = nullptr;
    QDir m_out;
    QString m_reports;
    int m_asked = 0;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    DesktopApp::ConfigureApplication();
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    QTemporaryDir work;
    const QDir root(work.path());
    root.mkpath(QStringLiteral("program"));
    root.mkpath(QStringLiteral("reports"));
    // The output directory a user would have chosen, with auto-save.
    std::ofstream(root.filePath(QStringLiteral("program/Data.ini")).toStdString(), std::ios::binary)
        << "/home/lab/reports\r\n1\r\n";

    auto dialogs = std::make_unique<PicturingDialogs>(out, root.filePath(QStringLiteral("reports")));
    PicturingDialogs& picturing = *dialogs;
    DesktopApp app(DesktopSetup{root.filePath(QStringLiteral("program")).toStdString(), QDir::homePath().toStdString(),
                                kEngineMajorVersion, std::move(dialogs), QString()});
    MainWindow* window = &app.Window();
    picturing.SetWindow(*window);

    if (app.Start({})) {
        return 1;
    }
    QStringList sources;
    for (const char* example :
         {"spectrum_three_traces.xml", "two_screens_harmonics_and_burst.xml", "digital_iq_time.xml"}) {
        sources << QDir(QStringLiteral(VANTREL_EXAMPLES_DIR)).filePath(QLatin1String(example));
    }
    emit window->FilesDropped(sources, DropTarget::Window, DropKeys::Other);
    QApplication::processEvents();
    window->grab().save(out.filePath(QStringLiteral("main-window.png")));

    // Asked where each workbook goes instead, so that the run can be pictured at its second file.
    window->findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(false);
    window->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    window->grab().save(out.filePath(QStringLiteral("main-window-finished.png")));
    // A note too long for one line, as a run that stopped quietly leaves it.
    window->SetStatusNote(QStringLiteral("No output name for measurement_2024-12-28_run7xml: rename it with a "
                                         "period before the extension"));
    QApplication::processEvents();
    window->grab().save(out.filePath(QStringLiteral("main-window-note.png")));
    window->SetStatusNote({});

    window->findChild<QAction*>(QStringLiteral("Optmnu"))->trigger();
    QApplication::processEvents();
    app.Options().grab().save(out.filePath(QStringLiteral("options.png")));
    // Trace A: its blue shows the preview caption in white.
    app.Options().findChild<QPushButton*>(QStringLiteral("Command4"))->click();
    QApplication::processEvents();
    app.Options().Palette()->grab().save(out.filePath(QStringLiteral("palette.png")));
    return 0;
}
