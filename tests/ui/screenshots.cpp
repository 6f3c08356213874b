// Renders the main window (listed files, a run under way), the Options dialog and the palette
// into PNG files, to look at the layout: ui_screenshots <output directory>.

#include "settings/app_settings.h"
#include "ui/colour_palette.h"
#include "ui/main_window.h"
#include "ui/options_dialog.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>

using namespace vantrel;
using namespace vantrel::ui;

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());

    Form1 window;
    window.SetFileListLines({QStringLiteral("spectrum_2400MHz.xml"), QStringLiteral("adjacent_channel.csv"),
                             QStringLiteral("harmonics_sweep.xml")});
    window.SetOutputChoice(QStringLiteral("/home/lab/reports"), true);
    window.ShowMainWindow(WindowBand::Ordinary);
    window.grab().save(out.filePath(QStringLiteral("main-window.png")));

    window.SetMainControlsEnabled(false);
    window.SetProgressRange(0, 150);
    window.SetProgressValue(62);
    window.SetPercentText(QStringLiteral("41%"));
    window.SetStatusText(QStringLiteral("Processing Y axis data for trace B"));
    window.grab().save(out.filePath(QStringLiteral("main-window-running.png")));

    AppSettings settings;
    Form2 options;
    options.Open(settings, DebugOption::Visible);
    options.grab().save(out.filePath(QStringLiteral("options.png")));

    options.findChild<QPushButton*>(QStringLiteral("Command10"))->click();
    options.Palette()->grab().save(out.filePath(QStringLiteral("palette.png")));
    return 0;
}
