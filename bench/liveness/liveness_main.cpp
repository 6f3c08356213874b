// vantrel-liveness [--files N] [--form xml|csv] [--points P] [--out DIR]: converts N copies of the reference
// measurement (three screens of five traces) in the desktop window, as "Start" does, and reports
// how long the window went without processing events: the longest gap between two turns of the
// event loop, the status text that was shown meanwhile (the step that took so long), and the
// spread of all gaps. A resize or an expose of the window waits at most that long to be painted.
// The workbooks go to a temporary directory, or to DIR (on a memory file system, the disk's flush
// of each saved workbook drops out of the figures).
//
// Run it on the platform to be measured: QT_QPA_PLATFORM=offscreen, or under an X server
// (xvfb-run -a), where painting costs what it costs on a desktop.

#include "reference_source.h"

#include "ui/desktop_app.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace vantrel;
using namespace vantrel::ui;

namespace {

// Answers nothing: with auto-save into a directory the run asks no questions.
class NoDialogs final : public ModalDialogs {
public:
    void ShowMessage(std::string_view text, std::string_view title, MessageIcon) override {
        std::fprintf(stderr, "%.*s: %.*s\n", int(title.size()), title.data(), int(text.size()), text.data());
    }
    bool AskYesNo(std::string_view, std::string_view) override { return true; }
    std::string GetOpenFilename(std::string_view, int, std::string_view, std::string_view) override { return {}; }
    std::string GetSaveAsFilename(std::string_view, std::string_view, int, std::string_view) override { return {}; }
    std::string BrowseForFolder(std::string_view) override { return {}; }
    void OpenWithDesktop(const std::string&, std::function<void(DesktopOpening)> told) override {
        told(DesktopOpening::Opened);
    }
};

struct Gap {
    double ms = 0;
    QString during;
};

int Usage() {
    std::fputs("usage: vantrel-liveness [--files N] [--form xml|csv] [--points 2..1002] [--out DIR]\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    DesktopApp::ConfigureApplication();
    int files = 1;
    std::string form = "xml";
    QString outDir;
    bench::ReferenceOptions options;
    options.points = 1002;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--files") == 0 && hasValue) {
            files = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--form") == 0 && hasValue) {
            form = argv[++i];
        } else if (std::strcmp(argv[i], "--out") == 0 && hasValue) {
            outDir = QString::fromLocal8Bit(argv[++i]);
        } else if (std::strcmp(argv[i], "--points") == 0 && hasValue) {
            options.points = std::atoi(argv[++i]);
        } else {
            return Usage();
        }
    }
    if (form != "xml" && form != "csv") {
        return Usage();
    }

    QTemporaryDir work;
    const QDir root(work.path());
    root.mkpath(QStringLiteral("program"));
    root.mkpath(QStringLiteral("out"));
    std::ofstream(root.filePath(QStringLiteral("program/Data.ini")).toStdString(), std::ios::binary)
        << (outDir.isEmpty() ? root.filePath(QStringLiteral("out")) : outDir).toStdString() << "\r\n1\r\n";
    const bench::ReferenceMeasurement measurement = bench::MakeReferenceMeasurement(options);
    const std::string text = form == "xml" ? bench::XmlText(measurement) : bench::CsvText(measurement);
    QStringList sources;
    for (int i = 0; i < files; ++i) {
        const QString path = root.filePath(QStringLiteral("ref%1.%2").arg(i).arg(QString::fromStdString(form)));
        std::ofstream(path.toStdString(), std::ios::binary) << text;
        sources << path;
    }

    DesktopApp app(DesktopSetup{root.filePath(QStringLiteral("program")).toStdString(), QDir::homePath().toStdString(),
                                kEngineMajorVersion, std::make_unique<NoDialogs>(), QString()});
    if (app.Start({})) {
        return 1;
    }
    MainWindow& window = app.Window();
    emit window.FilesDropped(sources, DropTarget::Window, DropKeys::Other);
    auto* status = window.findChild<QLabel*>(QStringLiteral("Label4"));

    // A zero-time timer fires at every turn of the event loop.
    std::vector<Gap> gaps;
    QElapsedTimer clock;
    qint64 last = -1;
    QString shown;
    bool converting = false;
    QTimer turn;
    QObject::connect(&turn, &QTimer::timeout, [&] {
        if (!converting) {
            return;
        }
        const qint64 now = clock.nsecsElapsed();
        if (last >= 0) {
            gaps.push_back({double(now - last) / 1e6, shown});
        }
        last = now;
        shown = status->text();
        // The half-second wait at the end lets the loop run freely: the conversion is over.
        if (shown == QLatin1String("Finish")) {
            converting = false;
        }
    });
    turn.start(0);
    converting = true;
    clock.start();
    QTimer::singleShot(0, window.findChild<QPushButton*>(QStringLiteral("Command1")), &QPushButton::click);
    QElapsedTimer whole;
    whole.start();
    while (!app.ExitStatus() &&
           (converting || window.findChild<QPushButton*>(QStringLiteral("Command1"))->isEnabled() == false)) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (gaps.empty()) {
        std::fputs("no turn of the event loop was seen\n", stderr);
        return 1;
    }
    std::vector<double> sorted;
    sorted.reserve(gaps.size());
    for (const Gap& gap : gaps) {
        sorted.push_back(gap.ms);
    }
    std::sort(sorted.begin(), sorted.end());
    const auto longest =
        std::max_element(gaps.begin(), gaps.end(), [](const Gap& a, const Gap& b) { return a.ms < b.ms; });
    std::printf("platform %s, %d %s file(s) of 3 screens x 5 traces x %d points\n",
                qPrintable(QGuiApplication::platformName()), files, form.c_str(), options.points);
    std::printf("turns of the event loop while converting: %zu\n", gaps.size() + 1);
    std::printf("longest gap: %.2f ms, while the status line showed \"%s\"\n", longest->ms,
                qPrintable(longest->during));
    std::printf("gaps: median %.2f ms, 99th percentile %.2f ms\n", sorted[sorted.size() / 2],
                sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)]);
    std::printf("gaps over 50 ms: %zu\n", static_cast<std::size_t>(std::count_if(sorted.begin(), sorted.end(),
                                                                                 [](double ms) { return ms > 50; })));
    return 0;
}
