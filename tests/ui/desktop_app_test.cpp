// The desktop program as a user drives it: the window's commands, drops, the start-up run, the
// settings file, the Options dialog and the Help boxes, with real conversions of the examples.
// Every box and dialog is answered by a script; workbooks and "Data.ini" go to a fresh directory.

#include "drag_and_drop.h"
#include "find_child.h"
#include "scripted_dialogs.h"

#include "excel/workbook.h"
#include "run/file_list.h"
#include "run/silent_frontend.h"
#include "settings/settings_file.h"
#include "ui/colour_button.h"
#include "ui/colour_palette.h"
#include "ui/desktop_app.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

using namespace vantrel;
using namespace vantrel::ui;
using vantrel::ui::test::Child;
using vantrel::ui::test::DragAndDrop;
using vantrel::ui::test::ScriptedDialogs;

namespace fs = std::filesystem;

Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

namespace {

// The separator the program puts between a folder and a name: the system's own.
const std::string kSeparator = QDir::toNativeSeparators("/").toStdString();

// The window's controls that a run switches off, by object name.
const QStringList kRunLockedControls = {"Command4", "Command3", "Command2", "Command1", "Check1", "Text1"};

// Reads in binary so that the CR LF pairs the callers split on and compare come through unchanged.
// A file that cannot be opened reads as an empty string, so a test that needs the file to be there
// has to check that itself.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of a "Data.ini", without their CR LF.
QStringList SettingsLines(const fs::path& file) {
    QStringList lines = QString::fromStdString(ReadFile(file)).split(QStringLiteral("\r\n"));
    // The text ends in CR LF, which leaves one empty piece after the split: "a\r\n1\r\n" gives
    // "a", "1" and "". That piece alone is dropped, so an empty line in the middle keeps its place
    // and the indexes the tests use stay right.
    if (!lines.isEmpty() && lines.back().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

// Records the texts Label4 shows each time it is painted.
class PaintedTexts : public QObject {
public:
    explicit PaintedTexts(QLabel* label) : m_label(label) { label->installEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A text painted twice running is kept once, while A, B, A gives three entries. A text
        // that was set but replaced before a paint event came is not recorded, which is what lets
        // a test tell a shown stage from one merely set.
        if (watched == m_label && event->type() == QEvent::Paint &&
            (texts.isEmpty() || texts.back() != m_label->text())) {
            texts << m_label->text();
        }
        // False passes the event on, so the label still paints itself.
        return false;
    }

private:
    QLabel* m_label;
};

// The lines of a "Log.txt" without their date and time: the status texts in the order they came.
QStringList LogTexts(const fs::path& file) {
    QStringList texts;
    for (const QString& line :
         QString::fromStdString(ReadFile(file)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        // Takes everything from the third word on: "03/14/24 09:26:53 Saving All" gives "Saving
        // All". Spaces inside the text are kept, and logs of two runs at different times can be
        // compared.
        texts << line.section(QLatin1Char(' '), 2);
    }
    return texts;
}

// The conversion without a window: what a run shows, asks and writes when nothing but the
// pipeline runs. Its dialogs are answered and recorded as the desktop's are.
class PipelineOnly final : public SilentFrontend {
public:
    // Keeps a reference, so the script must outlive this front end. Since the desktop also answers
    // from a ScriptedDialogs, the two recorded call lists can be compared entry for entry.
    explicit PipelineOnly(ScriptedDialogs& dialogs) : m_dialogs(dialogs) {}
    void ShowMessage(std::string_view text, std::string_view title, MessageIcon icon) override {
        m_dialogs.ShowMessage(text, title, icon);
    }
    bool AskYesNo(std::string_view text, std::string_view title) override { return m_dialogs.AskYesNo(text, title); }
    std::string GetSaveAsFilename(std::string_view initialName, std::string_view filter, int filterIndex,
                                  std::string_view title, SaveAsAsk /*ask*/) override {
        return m_dialogs.GetSaveAsFilename(initialName, filter, filterIndex, title);
    }

private:
    ScriptedDialogs& m_dialogs;
};

// Counts the turns of the event loop: a zero-time timer fires at each one.
class EventLoopTurns : public QObject {
public:
    // The timer fires when something lets the event loop run. Code that converts without yielding
    // leaves the count where it was, so the count shows how often a run gave the window a chance
    // to react.
    EventLoopTurns() {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // Counted before the hook is called, so the hook sees 1 at the first turn.
            ++turns;
            if (onTurn) {
                onTurn(turns);
            }
        });
        m_timer.start(0);
    }
    int turns = 0;
    // Called from inside the event loop, which during a run means in the middle of the conversion.
    // A test can act here as a user would, by resizing or closing the window.
    std::function<void(int)> onTurn;

private:
    QTimer m_timer;
};

// Records the size a widget is painted at and what the status line said then.
class PaintedSizes : public QObject {
public:
    PaintedSizes(QWidget* widget, QLabel* status) : m_widget(widget), m_status(status) {
        widget->installEventFilter(this);
    }
    QList<std::pair<QSize, QString>> paints;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_widget && event->type() == QEvent::Paint) {
            // The status text is read at the moment of painting, so each size is tied to the stage
            // it was painted in. Repeats are kept, unlike in PaintedTexts.
            paints.push_back({m_widget->size(), m_status->text()});
        }
        return false;
    }

private:
    QWidget* m_widget;
    QLabel* m_status;
};

} // namespace

class DesktopAppTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(m_dir.emplace().isValid());
        // With the system's own separators, as the program shows paths.
        m_root = fs::path(QDir::toNativeSeparators(m_dir->path()).toStdString());
        for (const char* sub : {"program", "sources", "out"}) {
            fs::create_directories(m_root / sub);
        }
        m_app.reset();
    }
    void cleanup() {
        m_app.reset();
        m_dir.reset();
    }

    // Feeds the list by drop, by button and by menu. The source files are never created, so a file
    // is taken or refused here by its name alone.
    void AddsTheAcceptedFilesFromEachSource() {
        Start();
        const fs::path folder = m_root / "sources" / "folder";
        fs::create_directories(folder);
        QVERIFY(DropOn(Window(), {Path("a.xml"), Path("b.XML"), Path("c.csv"), Path("notes.txt"), folder}, {}));
        // "b.XML" is refused because the ending is compared with its case. The text file and the
        // folder add no line and raise no box.
        QCOMPARE(Window()->FileListLines(), (QStringList{"a.xml", "c.csv"}));

        // The open dialog is up while the window is hidden.
        bool hiddenDuringDialog = false;
        // The hook runs while a dialog is being answered, the one moment at which the window's
        // absence can be seen; afterwards it is back.
        m_dialogs->onCall = [this, &hiddenDuringDialog](const std::string&) {
            hiddenDuringDialog = !Window()->isVisible();
        };
        // Used front to back, one for each dialog: the button gets "d.xml", the first menu call
        // the cancel and the second "e.txt".
        m_dialogs->openAnswers = {Path("d.xml").string(), "", Path("e.txt").string()};
        Click("Command4");
        QVERIFY(hiddenDuringDialog);
        QVERIFY(Window()->isVisible());
        Trigger("AddFilemnu"); // cancelled
        Trigger("AddFilemnu"); // not a source name
        QCOMPARE(Window()->FileListLines(), (QStringList{"a.xml", "c.csv", "d.xml"}));
        // The list shows bare file names; the run's state holds the full paths at the same
        // indexes.
        QCOMPARE(m_app->Conversion().State().FileList[2].path, Path("d.xml").string());
        QVERIFY(m_dialogs->Calls("message").empty());

        Trigger("RmvAllmnu");
        QVERIFY(Window()->FileListLines().isEmpty());
        QCOMPARE(m_app->Conversion().State().FileCount, 0);
    }

    // However many files one addition brings past the limit of 100, one box says how many were
    // left out, and the idle window shows no progress for it.
    void AnAdditionThatOverflowsTheListShowsOneBox_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("listed"); // before
        QTest::addColumn<int>("added");  // files in the addition
        QTest::addColumn<bool>("taken"); // the drop reported as taken
        QTest::addColumn<QString>("leftOut");
        QTest::newRow("130 dropped on the list")
            << "list" << 0 << 130 << true << "30 files were left out: the list holds at most 100 files.";
        QTest::newRow("3 dropped on the window of a full list")
            << "window" << 100 << 3 << false << "3 files were left out: the list holds at most 100 files.";
        QTest::newRow("Add file on a full list")
            << "add file" << 100 << 1 << true << "1 file was left out: the list holds at most 100 files.";
        QTest::newRow("130 on the command line")
            << "command line" << 0 << 130 << true << "30 files were left out: the list holds at most 100 files.";
    }
    void AnAdditionThatOverflowsTheListShowsOneBox() {
        QFETCH(QString, how);
        QFETCH(int, listed);
        QFETCH(int, added);
        QFETCH(bool, taken);
        QFETCH(QString, leftOut);
        QList<fs::path> paths;
        std::vector<std::string> arguments;
        for (int i = 1; i <= added; ++i) {
            paths << Path("run" + std::to_string(i) + ".xml");
            arguments.push_back(paths.back().string());
        }
        if (how == "command line") {
            // The run that follows stops at once: its first file's Save As is cancelled.
            WriteSettingsFile("\r\n0\r\n");
            Example("spectrum_three_traces.xml", "run1.xml");
            MakeApp();
            m_dialogs->saveAsAnswers = {""};
            QVERIFY(!m_app->Start(arguments));
        } else {
            Start();
            QList<fs::path> before;
            for (int i = 0; i < listed; ++i) {
                before << Path("before.xml");
            }
            if (listed > 0) {
                QVERIFY(DropOn(List(), before, {}));
            }
            QCOMPARE(List()->count(), listed);
            if (how == "add file") {
                m_dialogs->openAnswers = {paths[0].string()};
                Click("Command4");
            } else {
                QCOMPARE(DropOn(how == "list" ? static_cast<QWidget*>(List()) : Window(), paths, {}), taken);
                QCOMPARE(List()->count(), 100);
                QCOMPARE(List()->item(99)->text(), QString(listed == 0 ? "run100.xml" : "before.xml"));
            }
        }
        // A drop's box comes once the drop is over.
        const std::string box = "[Error Message]: Error\r" + leftOut.toStdString();
        QTRY_COMPARE(m_dialogs->Calls("message"), std::vector<std::string>{box});
        QVERIFY(m_dialogs->messageIcons == std::vector<MessageIcon>{MessageIcon::Critical});
        QCOMPARE(Find<QProgressBar>("ProgressBar1")->value(), 0);
        QCOMPARE(Find<QLabel>("Label1")->text(), QString("0%"));
    }

    void RemovesLinesAndConvertsTheRestInOrder() {
        Start();
        const QList<std::pair<const char*, const char*>> sources = {
            {"one.xml", "spectrum_three_traces.xml"},
            {"two.xml", "digital_iq_time.xml"},
            {"three.csv", "spectrum_three_traces.csv"},
            {"four.xml", "spectrum_three_traces.xml"},
            {"five.xml", "two_screens_harmonics_and_burst.xml"},
        };
        QList<fs::path> paths;
        for (const auto& [name, example] : sources) {
            paths << Example(example, name);
        }
        QVERIFY(DropOn(Window(), paths, {}));
        List()->item(1)->setSelected(true);
        List()->item(3)->setSelected(true);
        Click("Command3");
        QCOMPARE(Window()->FileListLines(), (QStringList{"one.xml", "three.csv", "five.xml"}));

        // Asked where each workbook goes: the order of the asks is the order of conversion.
        Find<QCheckBox>("Check1")->setChecked(false);
        for (const char* name : {"one", "three", "five"}) {
            m_dialogs->saveAsAnswers.push_back((m_root / "out" / (std::string(name) + ".xlsx")).string());
        }
        QStringList lockedDuringRun;
        QStringList statusDuringRun;
        m_dialogs->onCall = [this, &lockedDuringRun, &statusDuringRun](const std::string&) {
            statusDuringRun << Find<QLabel>("Label4")->text();
            for (const QString& name : kRunLockedControls) {
                if (!Find<QWidget>(qPrintable(name))->isEnabled()) {
                    lockedDuringRun << name;
                }
            }
            for (QAction* menu : Window()->menuBar()->actions()) {
                if (!menu->isEnabled()) {
                    lockedDuringRun << menu->text();
                }
            }
        };
        PaintedTexts painted(Find<QLabel>("Label4"));
        Click("Command1");

        const std::string sourceDir = (m_root / "sources").string() + kSeparator;
        std::vector<std::string> asked;
        for (const char* name : {"one", "three", "five"}) {
            asked.push_back(sourceDir + name + ".xlsx -> " + (m_root / "out" / (std::string(name) + ".xlsx")).string());
        }
        QCOMPARE(m_dialogs->Calls("saveas[Save Results As] initial="), asked);
        for (const char* name : {"one", "three", "five"}) {
            QVERIFY2(fs::is_regular_file(m_root / "out" / (std::string(name) + ".xlsx")), name);
        }
        QVERIFY(!fs::exists(m_root / "out" / "two.xlsx"));
        QVERIFY(Window()->FileListLines().isEmpty());

        // During the run: everything locked, each dialog asked at its stage, each stage painted
        // as it came.
        QStringList everyLock = kRunLockedControls;
        everyLock << "File(&F)"
                  << "Tool(&T)"
                  << "Help(&H)";
        QCOMPARE(lockedDuringRun, everyLock + everyLock + everyLock);
        QCOMPARE(statusDuringRun, QStringList(3, "Get output Data address"));
        for (const char* stage : {"Analyzing the source file", "Creating the output workbook", "Saving All"}) {
            QVERIFY2(painted.texts.contains(stage), stage);
        }

        // After it: unlocked, finished, and no workbook handed to the desktop for a list of three.
        for (const QString& name : kRunLockedControls) {
            QVERIFY2(Find<QWidget>(qPrintable(name))->isEnabled(), qPrintable(name));
        }
        QCOMPARE(Find<QLabel>("Label4")->text(), QString("Finish"));
        QCOMPARE(Find<QLabel>("Label1")->text(), QString("0%"));
        QCOMPARE(Find<QProgressBar>("ProgressBar1")->value(), 0);
        QVERIFY(m_dialogs->Calls("open with desktop").empty());
        QVERIFY(!m_app->ExitStatus());
    }

    // Converts the same files twice, once through ConversionRun with no window and once through
    // the desktop, and compares logs, dialog calls and workbooks. Both runs share the source and
    // output directories so that the recorded paths match. Their program directories differ, so
    // each has its own "Log.txt".
    void ARunKeepsItsOrderWhileTheWindowRepaints() {
        // Three files, each asked for in the Save As dialog, the second one's workbook already
        // there; every status text logged.
        AppSettings settings;
        // With 0 the run asks for each workbook's place, which puts a dialog into every file's
        // conversion and gives the comparison an order to check.
        settings.AutoSaveToDir = 0;
        settings.LogEnabled = 1;
        const std::string settingsText = FormatSettingsText(settings);
        const QList<std::pair<const char*, const char*>> sources = {
            {"one.xml", "spectrum_three_traces.xml"},
            {"two.csv", "spectrum_three_traces.csv"},
            {"three.xml", "two_screens_harmonics_and_burst.xml"},
        };
        std::vector<std::string> paths;
        for (const auto& [name, example] : sources) {
            paths.push_back(Example(example, name).string());
        }
        const fs::path out = m_root / "out";
        // Called once before each run, because a run uses up the queued answers. It also puts the
        // older "two.xlsx" in place, so both runs meet the same single overwrite question,
        // answered with yes.
        const auto answer = [&out](ScriptedDialogs& dialogs) {
            for (const char* name : {"one", "two", "three"}) {
                dialogs.saveAsAnswers.push_back((out / (std::string(name) + ".xlsx")).string());
            }
            dialogs.yesNoAnswers = {true};
            std::ofstream(out / "two.xlsx") << "an older workbook";
        };

        // What the pipeline alone does.
        const fs::path alone = m_root / "alone";
        fs::create_directories(alone / "program");
        std::ofstream(alone / "program" / "Data.ini", std::ios::binary) << settingsText;
        ScriptedDialogs aloneDialogs;
        answer(aloneDialogs);
        PipelineOnly pipelineOnly(aloneDialogs);
        ConversionRun run(pipelineOnly, RunSetup{alone / "program", (m_root / "sources").string()});
        run.LoadStartupSettings();
        // Fills the list from the paths in their given order, as the drop does for the window
        // later.
        ParseCommandLineArguments(paths, run.State(), pipelineOnly, run.Status());
        QVERIFY(run.StartConversion(OutputChoice{"", 0}) == RunOutcome::Converted);
        for (const char* name : {"one", "two", "three"}) {
            // Moved away before the second run. Left in place, "one.xlsx" and "three.xlsx" would
            // raise overwrite questions the first run never had, and the reference copies would be
            // replaced.
            fs::rename(out / (std::string(name) + ".xlsx"), alone / (std::string(name) + ".xlsx"));
        }

        // The window, resized while it converts.
        WriteSettingsFile(settingsText);
        Start();
        answer(*m_dialogs);
        QList<fs::path> dropped(paths.begin(), paths.end());
        QVERIFY(DropOn(Window(), dropped, {}));
        const QSize before = Window()->size();
        const QSize after = before + QSize(120, 80);
        EventLoopTurns loop;
        int turnsConverting = 0;
        // Turns are counted while the status line shows something other than "Finish", so idle
        // turns after the run cannot make up for missing ones within it.
        loop.onTurn = [this, after, &turnsConverting](int turn) {
            if (Find<QLabel>("Label4")->text() != "Finish") {
                ++turnsConverting;
            }
            // Early in the run, so that later stages still give the window a chance to lay itself
            // out and paint at the new size.
            if (turn == 3) {
                Window()->resize(after);
            }
        };
        // Watches the central widget, whose size follows the window's.
        PaintedSizes painted(Window()->centralWidget(), Find<QLabel>("Label4"));
        Click("Command1");

        // The same texts, questions and workbooks, in the same order.
        const QStringList texts = LogTexts(m_root / "program" / "Log.txt");
        QCOMPARE(texts, LogTexts(alone / "program" / "Log.txt"));
        // Covers the questions, their texts, their answers and their order at once, since each
        // call is one entry.
        QCOMPARE(m_dialogs->calls, aloneDialogs.calls);
        for (const char* name : {"one", "two", "three"}) {
            const std::string file = std::string(name) + ".xlsx";
            QVERIFY2(ReadFile(out / file) == ReadFile(alone / file), name);
        }
        // The event loop turned at every status text, and the new size was painted during the run.
        QVERIFY2(turnsConverting >= texts.size() - 2, qPrintable(QString::number(turnsConverting)));
        const auto paintedDuringRun =
            std::find_if(painted.paints.begin(), painted.paints.end(), [&](const auto& paint) {
                return paint.first == Window()->centralWidget()->size() && paint.first != before &&
                       paint.second != "Finish";
            });
        QVERIFY(paintedDuringRun != painted.paints.end());
        QCOMPARE(Window()->size(), after);
    }

    void ClosingDuringARunEndsItAfterTheCurrentFile_data() {
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("closedIn");
        QTest::newRow("100 files, closed in the 41st") << 100 << 41;
        // Not handed to the desktop either: the user has asked to end.
        QTest::newRow("one file") << 1 << 1;
    }
    void ClosingDuringARunEndsItAfterTheCurrentFile() {
        QFETCH(int, files);
        QFETCH(int, closedIn);
        const fs::path out = m_root / "out";
        WriteSettingsFile(out.string() + "\r\n1\r\n");
        Start();
        const auto name = [](int i, const char* extension) {
            return QString("f%1.%2").arg(i, 3, 10, QChar('0')).arg(extension).toStdString();
        };
        QList<fs::path> paths;
        for (int i = 1; i <= files; ++i) {
            paths << Example("digital_iq_time.xml", name(i, "xml").c_str());
        }
        QVERIFY(DropOn(Window(), paths, {}));
        // Closed while a file is being converted; the window stays up until it is saved.
        EventLoopTurns loop;
        bool closed = true;
        QString note;
        loop.onTurn = [&](int) {
            if (m_app->Conversion().State().CurrentIndex == closedIn - 1 && note.isEmpty()) {
                closed = Window()->close();
                note = Window()->StatusNote();
            }
        };
        Click("Command1");

        QVERIFY(!closed);
        QCOMPARE(note, QString::fromStdString("Closing once " + name(closedIn, "xml") + " is saved"));
        QCOMPARE(m_app->ExitStatus(), std::optional<int>(0));
        for (int i = 1; i <= files; ++i) {
            const fs::path workbook = out / name(i, "xlsx");
            QVERIFY2(fs::exists(workbook) == (i <= closedIn), workbook.string().c_str());
        }
        // The last one is whole: its package ends with the zip directory, as the first one's does.
        const std::string first = ReadFile(out / "f001.xlsx");
        const std::string last = ReadFile(out / name(closedIn, "xlsx"));
        QCOMPARE(last.substr(last.size() - 22, 4), std::string("PK\x05\x06"));
        const auto entries = [](const std::string& package) {
            std::size_t count = 0;
            for (std::size_t at = package.find("PK\x01\x02"); at != std::string::npos;
                 at = package.find("PK\x01\x02", at + 4)) {
                ++count;
            }
            return count;
        };
        QCOMPARE(entries(last), entries(first));
        QVERIFY(m_dialogs->calls.empty());
        QCOMPARE(ReadFile(m_root / "program" / "Data.ini"), out.string() + "\r\n1\r\n");
    }

    void DialogsStartWhereTheUserWas() {
        WriteSettingsFile("/srv/stored\r\n0\r\n");
        Start();
        const fs::path elsewhere = m_root / "elsewhere";
        fs::create_directories(elsewhere);
        const std::string elsewhereSource = Example("spectrum_three_traces.xml", "run.xml").string();
        fs::copy_file(elsewhereSource, elsewhere / "far.xml");
        const std::string home = (m_root / "sources").string();

        // Nothing listed yet: home. Then where the last listed file was, by any means of listing.
        m_dialogs->openAnswers = {(elsewhere / "far.xml").string(), ""};
        Click("Command4");
        Click("Command4");
        QVERIFY(DropOn(List(), {Path("near.xml")}, {}));
        m_dialogs->openAnswers = {""};
        Click("Command4");
        QCOMPARE(m_dialogs->openDirs,
                 (std::vector<std::string>{home, elsewhere.string() + kSeparator, home + kSeparator}));

        // Save As: in the Save Directory the window shows, else beside the source.
        Trigger("RmvAllmnu");
        QVERIFY(DropOn(List(), {elsewhere / "far.xml"}, {}));
        m_dialogs->saveAsAnswers = {""};
        Find<QLineEdit>("Text1")->setText(QString::fromStdString((m_root / "out").string()));
        Click("Command1");
        Find<QLineEdit>("Text1")->clear();
        m_dialogs->saveAsAnswers = {""};
        Click("Command1");
        QCOMPARE(m_dialogs->Calls("saveas[Save Results As] initial="),
                 (std::vector<std::string>{(m_root / "out" / "far.xlsx").string() + " -> ",
                                           (elsewhere / "far.xlsx").string() + " -> "}));

        // Browse: at the Save Directory shown.
        Find<QLineEdit>("Text1")->setText("/srv/typed");
        m_dialogs->folderAnswers = {""};
        Click("Command2");
        QCOMPARE(m_dialogs->Calls("browse at="), std::vector<std::string>{"/srv/typed -> "});
        // No setting of their own: the settings file is as it was.
        QCOMPARE(ReadFile(m_root / "program" / "Data.ini"), std::string("/srv/stored\r\n0\r\n"));
    }

    void AfterAConvertedFileAddFileStartsBesideIt() {
        const fs::path out = m_root / "out";
        WriteSettingsFile(out.string() + "\r\n1\r\n");
        const fs::path elsewhere = m_root / "elsewhere";
        fs::create_directories(elsewhere);
        fs::copy_file(fs::path(VANTREL_EXAMPLES_DIR) / "spectrum_three_traces.xml", elsewhere / "picked.xml");
        Start();
        // An empty list: the source comes from the open dialog and is converted, never listed.
        m_dialogs->openAnswers = {(elsewhere / "picked.xml").string(), ""};
        Click("Command1");
        QVERIFY(fs::exists(out / "picked.xlsx"));
        Click("Command4");
        QCOMPARE(m_dialogs->openDirs.back(), elsewhere.string() + kSeparator);
    }

    // A dropped folder stands for the measurement files directly inside it, in the order a file
    // manager shows them; what the list does not take is passed over silently.
    void ADroppedFolderAddsItsMeasurementFilesInNameOrder() {
        Start();
        const fs::path folder = m_root / "sources" / "campaign";
        fs::create_directories(folder / "older");
        for (const char* name :
             {"run10.xml", "Run2.csv", "run1.xml", "notes.txt", "run3.XML", ".hidden.xml", "older/run0.xml"}) {
            std::ofstream(folder / name) << "x";
        }
        QVERIFY(DropOn(List(), {Path("first.xml"), folder}, {}));
        QCOMPARE(Window()->FileListLines(), (QStringList{"first.xml", "run1.xml", "Run2.csv", "run10.xml"}));
        QCOMPARE(m_app->Conversion().State().FileList[3].path, (folder / "run10.xml").string());
        QVERIFY(m_dialogs->calls.empty());
    }

    // The caption says which file of how many is being converted, and only during the run.
    void TheCaptionCountsTheFilesOfARun() {
        const fs::path out = m_root / "out";
        WriteSettingsFile(out.string() + "\r\n0\r\n");
        Start();
        QList<fs::path> paths;
        for (const char* name : {"one.xml", "two.xml", "three.xml"}) {
            paths << Example("spectrum_three_traces.xml", name);
            m_dialogs->saveAsAnswers.push_back((out / fs::path(name).replace_extension(".xlsx")).string());
        }
        QVERIFY(DropOn(Window(), paths, {}));
        QStringList captions;
        m_dialogs->onCall = [this, &captions](const std::string&) { captions << Window()->windowTitle(); };
        Click("Command1");
        QCOMPARE(captions, (QStringList{"Vantrel \u2013 1 of 3", "Vantrel \u2013 2 of 3", "Vantrel \u2013 3 of 3"}));
        QCOMPARE(Window()->windowTitle(), QString("Vantrel"));
    }

    // A close asked for while a question of the run is open ends the run once that file is saved,
    // as a close at any other moment of the run does.
    void ClosingDuringAQuestionEndsTheRunAfterItsFile() {
        const fs::path out = m_root / "out";
        WriteSettingsFile(out.string() + "\r\n1\r\n");
        Start();
        QVERIFY(
            DropOn(Window(),
                   {Example("spectrum_three_traces.xml", "one.xml"), Example("spectrum_three_traces.xml", "two.xml"),
                    Example("spectrum_three_traces.xml", "three.xml")},
                   {}));
        std::ofstream(out / "two.xlsx") << "last week's";
        m_dialogs->yesNoAnswers = {true};
        bool closed = true;
        m_dialogs->onCall = [this, &closed](const std::string& call) {
            if (call.starts_with("ask[")) {
                closed = Window()->close();
            }
        };
        Click("Command1");
        QVERIFY(!closed);
        QCOMPARE(m_app->ExitStatus(), std::optional<int>(0));
        QVERIFY(fs::is_regular_file(out / "one.xlsx"));
        QCOMPARE(ReadFile(out / "two.xlsx").substr(0, 2), std::string("PK"));
        QVERIFY(!fs::exists(out / "three.xlsx"));
    }

    // The window comes back where and as large as it was when the program last ended; nothing of
    // it goes into "Data.ini".
    void TheWindowsPlaceIsKeptBetweenRuns() {
        Start();
        const QRect first = Window()->geometry();
        Window()->setGeometry(first.adjusted(30, 20, 150, 90));
        const QRect left = Window()->geometry();
        Trigger("mnuend");
        QVERIFY(fs::is_regular_file(m_root / "window.ini"));
        QVERIFY(!fs::exists(m_root / "program" / "Data.ini"));

        Start();
        QCOMPARE(Window()->geometry().size(), left.size());
        QCOMPARE(Window()->geometry().topLeft(), left.topLeft());
    }

    void DeleteRemovesTheSelectedFiles() {
        Start();
        QVERIFY(DropOn(List(), {Path("a.xml"), Path("b.xml"), Path("c.xml")}, {}));
        List()->item(0)->setSelected(true);
        List()->item(2)->setSelected(true);
        QTest::keyClick(List(), Qt::Key_Delete);
        QCOMPARE(Window()->FileListLines(), QStringList{"b.xml"});
        // The paths must shrink with the visible lines; otherwise the next run would convert a
        // file the user has deleted.
        QCOMPARE(m_app->Conversion().State().FileList[0].path, Path("b.xml").string());
    }

    void TheStatusLineSaysWhatTheBoxesDoNot_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("desktopOpens");
        QTest::addColumn<QString>("note");
        // What makes the note go: a change of the list, or the next run.
        QTest::addColumn<QString>("clearedBy");
        // The list takes it (it ends in xml), but it has no period to end its workbook's name at.
        QTest::newRow("no output name") << "runxml" << true
                                        << "No output name for runxml: rename it with a period before the extension"
                                        << "remove all";
        QTest::newRow("no output name, a period first")
            << ".xml" << true << "No output name for .xml: rename it with a name before its first period"
            << "drop";
        QTest::newRow("no program for the workbook")
            << "run.xml" << false
            << QString("Saved as %1") + QDir::separator() +
                   "run.xlsx. No program here opens workbooks: install a spreadsheet program to open it."
            << "run";
        QTest::newRow("opened") << "run.xml" << true << ""
                                << "run";
    }
    void TheStatusLineSaysWhatTheBoxesDoNot() {
        QFETCH(QString, source);
        QFETCH(bool, desktopOpens);
        QFETCH(QString, note);
        QFETCH(QString, clearedBy);
        const fs::path out = m_root / "out";
        WriteSettingsFile(out.string() + "\r\n1\r\n");
        Start();
        m_dialogs->desktopOpens = desktopOpens;
        QVERIFY(DropOn(List(), {Example("spectrum_three_traces.xml", qPrintable(source))}, {}));
        Click("Command1");
        QCOMPARE(Find<QLabel>("Label4")->text(), QString("Finish"));
        QCOMPARE(Window()->StatusNote(), note.arg(QString::fromStdString(out.string())));
        QCOMPARE(Find<QLabel>("StatusNote")->isVisible(), !note.isEmpty());
        // Shown whole, however long: it wraps instead of being cut.
        if (!note.isEmpty()) {
            auto* label = Find<QLabel>("StatusNote");
            QVERIFY(label->wordWrap());
            QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(label->text()));
        }
        // A stop that is no failure keeps the list.
        QCOMPARE(List()->count(), clearedBy == "run" ? 0 : 1);
        QVERIFY(m_dialogs->Calls("message").empty());
        if (clearedBy == "remove all") {
            Trigger("RmvAllmnu");
        } else if (clearedBy == "drop") {
            QVERIFY(DropOn(Window(), {Path("other.xml")}, {}));
        } else {
            m_dialogs->openAnswers = {""};
            Click("Command1");
        }
        QVERIFY(Window()->StatusNote().isEmpty());
        QVERIFY(!Find<QLabel>("StatusNote")->isVisible());
    }

    // Two sources of one workbook name in one Start: the later one does not replace what the
    // earlier one wrote, even with settings that replace without asking; it stops the run quietly
    // and the note beside the status line names both.
    void AWorkbookOfThisRunIsNotReplacedByAnotherSource() {
        const fs::path out = m_root / "out";
        WriteSettingsFile(out.string() + "\r\n1\r\n 0 \r\n");
        Start();
        QVERIFY(DropOn(List(),
                       {Example("spectrum_three_traces.xml", "sweep.1.xml"),
                        Example("two_screens_harmonics_and_burst.xml", "sweep.2.xml")},
                       {}));
        Click("Command1");
        QVERIFY(fs::exists(out / "sweep.xlsx"));
        QCOMPARE(Window()->StatusNote(),
                 QString("Skipped sweep.2.xml: sweep.xlsx was written from sweep.1.xml in this run"));
        QCOMPARE(Find<QLabel>("StatusNote")->isVisible(), true);
        QVERIFY(m_dialogs->Calls("message").empty());
        QCOMPARE(List()->count(), 2);
    }

    // A drop on the list with Ctrl alone switches the Debug Mode option between hidden and
    // visible. Other targets, further keys or no key leave it as it is.
    void CtrlDropsOnTheListToggleDebugMode() {
        Start();
        const QList<fs::path> files = {Path("a.xml")};
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
        // The steps build on each other. The first three leave the option hidden, the fourth shows
        // it, the fifth changes nothing, the sixth hides it and the last shows it again, as the
        // Options check below needs.
        const QList<std::tuple<QWidget*, Qt::KeyboardModifiers, DebugOption>> drops = {
            {Window(), ctrl, DebugOption::Hidden},
            {List(), ctrl | Qt::ShiftModifier, DebugOption::Hidden},
            {List(), ctrl | Qt::AltModifier, DebugOption::Hidden},
            {List(), ctrl, DebugOption::Visible},
            {List(), {}, DebugOption::Visible},
            {List(), ctrl, DebugOption::Hidden},
            {List(), ctrl, DebugOption::Visible},
        };
        for (int i = 0; i < drops.size(); ++i) {
            const auto& [target, keys, expected] = drops[i];
            QVERIFY(DropOn(target, files, keys));
            QVERIFY2(m_app->DebugOptionVisible() == expected, qPrintable(QString::number(i)));
        }
        // Every drop added its file as well.
        QCOMPARE(List()->count(), int(drops.size()));

        Trigger("Optmnu");
        QVERIFY(OptionsControl<QCheckBox>("Check2")->isVisible());
        m_app->Options().reject();

        // The start-up reset hides it again.
        QVERIFY(!m_app->Start({}));
        QVERIFY(m_app->DebugOptionVisible() == DebugOption::Hidden);
    }

    void ConvertsTheCommandLineFilesAtStartUp_data() {
        QTest::addColumn<QStringList>("examples");
        QTest::addColumn<bool>("opensTheWorkbook");
        QTest::newRow("one file: shown") << QStringList{"spectrum_three_traces.xml"} << true;
        QTest::newRow("two files and a stray name")
            << QStringList{"spectrum_three_traces.xml", "notes.txt", "digital_iq_time.xml"} << false;
    }
    void ConvertsTheCommandLineFilesAtStartUp() {
        QFETCH(QStringList, examples);
        QFETCH(bool, opensTheWorkbook);
        const fs::path out = m_root / "out";
        WriteSettingsFile(out.string() + "\r\n1\r\n");
        std::vector<std::string> arguments;
        std::vector<fs::path> expected;
        for (const QString& example : examples) {
            if (example.endsWith(".txt")) {
                arguments.push_back(Path(example.toStdString()).string());
                continue;
            }
            arguments.push_back(Example(qPrintable(example), qPrintable(example)).string());
            expected.push_back(out / fs::path(example.toStdString()).replace_extension(".xlsx"));
        }
        MakeApp();
        PaintedTexts painted(Find<QLabel>("Label4"));
        QVERIFY(!m_app->Start(arguments));

        // The window was on the screen before the run began: its first stage was painted.
        QVERIFY(painted.texts.contains("Analyzing the source file"));
        for (const fs::path& workbook : expected) {
            QVERIFY2(fs::is_regular_file(workbook), workbook.string().c_str());
        }
        QCOMPARE(m_dialogs->Calls("open with desktop: "),
                 opensTheWorkbook ? std::vector<std::string>{expected[0].string()} : std::vector<std::string>{});
        QCOMPARE(m_dialogs->calls.size(), std::size_t(opensTheWorkbook ? 1 : 0));
        QVERIFY(Window()->isVisible());
        QVERIFY(Window()->FileListLines().isEmpty());
        QCOMPARE(m_app->Conversion().State().FileCount, 0);
        QVERIFY(Find<QPushButton>("Command1")->isEnabled());
        QCOMPARE(Find<QLabel>("Label4")->text(), QString("Finish"));
        QCOMPARE(Find<QLineEdit>("Text1")->text(), QString::fromStdString(out.string()));
        QVERIFY(Find<QCheckBox>("Check1")->isChecked());
    }

    void AFailedRunEndsTheProgram_data() {
        QTest::addColumn<bool>("atStartUp");
        QTest::addColumn<bool>("debugMode");
        QTest::addColumn<QString>("boxStart");
        QTest::newRow("command line") << true << false << "Error occurred.\rExit from the application\r\r";
        QTest::newRow("Start") << false << false << "Error occurred.\rExit from the application\r\r";
        QTest::newRow("command line, debug mode") << true << true << "";
        // Unhandled with Debug Mode on: the description of the failure itself, at the top level.
        QTest::newRow("Start, debug mode") << false << true << "";
    }
    void AFailedRunEndsTheProgram() {
        QFETCH(bool, atStartUp);
        QFETCH(bool, debugMode);
        QFETCH(QString, boxStart);
        // A workbook that cannot be saved: a folder has its name. With Debug Mode off the failure
        // path reports it; with it on, the failure is left unhandled.
        fs::create_directories(m_root / "out" / "run.xlsx");
        AppSettings settings;
        settings.OutputDir = (m_root / "out").string();
        settings.DebugMode = debugMode ? 1 : 0;
        WriteSettingsFile(FormatSettingsText(settings));
        const std::string source = Example("spectrum_three_traces.xml", "run.xml").string();
        MakeApp();

        std::optional<int> ended;
        if (atStartUp) {
            ended = m_app->Start(std::vector<std::string>{source});
        } else {
            QVERIFY(!m_app->Start({}));
            QVERIFY(DropOn(Window(), {fs::path(source)}, {}));
            Click("Command1");
            ended = m_app->ExitStatus();
        }
        QCOMPARE(ended, std::optional<int>(1));
        // The box names the workbook that could not be written, after the failure heading unless
        // the failure went unhandled.
        const std::vector<std::string> boxes = m_dialogs->Calls("message[Error Message]: ");
        QCOMPARE(boxes.size(), std::size_t(1));
        const QString box = QString::fromStdString(boxes[0]);
        QVERIFY2(box.startsWith(boxStart), qPrintable(box));
        QVERIFY2(box.contains(QString::fromStdString((m_root / "out" / "run.xlsx").string())), qPrintable(box));
        QCOMPARE(box.startsWith("Error occurred."), !debugMode);
        // Among a hundred listed files, the last line says which one to remove.
        if (!debugMode) {
            QVERIFY2(box.endsWith("\r" + QString::fromStdString(source)), qPrintable(box));
        }
        // Ended at once: no "Finish", the controls stay locked.
        QVERIFY(Find<QLabel>("Label4")->text() != QString("Finish"));
        QVERIFY(!Find<QPushButton>("Command1")->isEnabled());
        // Nothing more happens once the program is ending.
        Trigger("AddFilemnu");
        QVERIFY(m_dialogs->Calls("open").empty());
    }

    // Saving into the directory without asking needs one that takes files: a run that could not
    // save its first workbook there does not start, and the list waits for another directory.
    void AnUnusableSaveDirectoryIsRefusedAtStart_data() {
        QTest::addColumn<bool>("atStartUp");
        QTest::addColumn<QString>("directory"); // below the test's folder, or absolute
        QTest::addColumn<QString>("reason");    // the start of the box's third line
        QTest::newRow("Start, missing") << false << "missing"
                                        << "It does not exist.";
        QTest::newRow("command line, missing") << true << "missing"
                                               << "It does not exist.";
        QTest::newRow("Start, a file") << false << "notes.txt"
                                       << "It is not a directory.";
#if defined(__linux__)
        // A directory that even root cannot create files in.
        QTest::newRow("Start, not writable") << false << "/proc/self"
                                             << "It can't be written: ";
#endif
    }
    void AnUnusableSaveDirectoryIsRefusedAtStart() {
        QFETCH(bool, atStartUp);
        QFETCH(QString, directory);
        QFETCH(QString, reason);
        std::ofstream(m_root / "notes.txt") << "notes";
        const std::string dir =
            directory.startsWith('/') ? directory.toStdString() : (m_root / directory.toStdString()).string();
        WriteSettingsFile(dir + "\r\n1\r\n");
        const std::string source = Example("spectrum_three_traces.xml", "run.xml").string();
        MakeApp();
        if (atStartUp) {
            QVERIFY(!m_app->Start(std::vector<std::string>{source}));
        } else {
            QVERIFY(!m_app->Start({}));
            QVERIFY(DropOn(Window(), {fs::path(source)}, {}));
            Click("Command1");
        }

        const std::vector<std::string> boxes = m_dialogs->Calls("message[Error Message]: ");
        QCOMPARE(boxes.size(), std::size_t(1));
        const QStringList lines = QString::fromStdString(boxes[0]).split('\r');
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QString("The Save Directory can't be used."));
        QCOMPARE(lines[1], QString::fromStdString(dir));
        QVERIFY2(lines[2].startsWith(reason) && (reason.endsWith('.') || lines[2].size() > reason.size()),
                 qPrintable(lines[2]));
        QCOMPARE(lines[3], QString("Choose another one with \"Browse...\", or clear its check box to be asked "
                                   "where each workbook goes."));
        // Nothing converted, nothing ended: the list and the window wait.
        QVERIFY(!m_app->ExitStatus());
        QCOMPARE(Window()->FileListLines(), QStringList{"run.xml"});
        QVERIFY(Find<QPushButton>("Command1")->isEnabled());
        QVERIFY(Find<QLabel>("Label4")->text() != QString("Finish"));
        QVERIFY(m_dialogs->Calls("open with desktop").empty());

        // With a directory that takes it, the same list converts.
        Find<QLineEdit>("Text1")->setText(QString::fromStdString((m_root / "out").string()));
        Click("Command1");
        QVERIFY(fs::is_regular_file(m_root / "out" / "run.xlsx"));
        QVERIFY(Window()->FileListLines().isEmpty());
    }

    void RunReturnsTheExitStatus_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("status");
        QTest::newRow("End(&X)") << "end" << 0;
        QTest::newRow("Start fails") << "start" << 1;
        QTest::newRow("command line fails") << "command line" << 1;
    }
    void RunReturnsTheExitStatus() {
        QFETCH(QString, how);
        QFETCH(int, status);
        // Saving fails: a folder has the workbook's name.
        fs::create_directories(m_root / "out" / "run.xlsx");
        WriteSettingsFile((m_root / "out").string() + "\r\n1\r\n");
        const std::string source = Example("spectrum_three_traces.xml", "run.xml").string();
        MakeApp();
        std::vector<std::string> arguments;
        if (how == "command line") {
            arguments.push_back(source);
        }
        // What the user does once the window waits; a program that does not end is stopped.
        QTimer act;
        act.setSingleShot(true);
        connect(&act, &QTimer::timeout, this, [this, how, source] {
            if (how == "end") {
                Trigger("mnuend");
            } else if (how == "start") {
                QVERIFY(DropOn(Window(), {fs::path(source)}, {}));
                Click("Command1");
            }
        });
        if (how != "command line") {
            act.start(0);
        }
        QTimer stop;
        connect(&stop, &QTimer::timeout, this, [] { QCoreApplication::exit(99); });
        stop.start(20000);
        QCOMPARE(m_app->Run(arguments), status);
    }

    void SaveWritesTheWindowsChoice() {
        Start();
        Find<QLineEdit>("Text1")->setText("/srv/typed reports");
        Find<QCheckBox>("Check1")->setChecked(false);
        // Neither starting nor editing the boxes writes the file; the Save command is what creates
        // it.
        QVERIFY(!fs::exists(m_root / "program" / "Data.ini"));
        Trigger("Savemnu");
        const QStringList lines = SettingsLines(m_root / "program" / "Data.ini");
        // The whole set of settings is written, not just the two the window shows. The first two
        // lines are bare text, while the overwrite setting after them has a space on either side.
        QCOMPARE(lines.size(), 18);
        QCOMPARE(lines[0], QString("/srv/typed reports"));
        QCOMPARE(lines[1], QString("0"));
        QCOMPARE(lines[2], QString(" 1 "));
        QVERIFY(m_dialogs->calls.empty());
    }

    void SaveReportsAMissingProgramDirectory() {
        // Removed before Start so that the reading at start-up meets the missing directory too.
        fs::remove(m_root / "program");
        Start();
        Trigger("Savemnu");
        // Once reading at start-up, once saving.
        QCOMPARE(m_dialogs->Calls("message[Error Message]: "),
                 (std::vector<std::string>{"Can not find Directory.", "Can not find Directory."}));
        // Saving reports the missing directory and does not create it, and the program goes on
        // running.
        QVERIFY(!fs::exists(m_root / "program"));
        QVERIFY(!m_app->ExitStatus());
    }

    void BrowseChoosesTheDirectoryOrRestoresTheBoxes() {
        WriteSettingsFile("/srv/stored\r\n0\r\n");
        Start();
        bool hiddenDuringBrowse = false;
        m_dialogs->onCall = [this, &hiddenDuringBrowse](const std::string&) {
            hiddenDuringBrowse = !Window()->isVisible();
        };
        // The first Browse is cancelled and the second chooses a directory.
        m_dialogs->folderAnswers = {"", "/srv/chosen"};

        Find<QLineEdit>("Text1")->setText("/srv/typed");
        Find<QCheckBox>("Check1")->setChecked(true);
        Click("Command2"); // cancelled
        QVERIFY(hiddenDuringBrowse);
        QVERIFY(Window()->isVisible());
        // A cancel puts back the stored settings, not what the boxes held before: "/srv/typed" and
        // the tick are both lost.
        QCOMPARE(Find<QLineEdit>("Text1")->text(), QString("/srv/stored"));
        QVERIFY(!Find<QCheckBox>("Check1")->isChecked());

        Click("Command2");
        QCOMPARE(Find<QLineEdit>("Text1")->text(), QString("/srv/chosen"));
        // Choosing a directory also ticks the box, although the stored setting was 0.
        QVERIFY(Find<QCheckBox>("Check1")->isChecked());
        QCOMPARE(m_app->Conversion().Settings().OutputDir, std::string("/srv/chosen"));
        // Chosen, not saved.
        QCOMPARE(SettingsLines(m_root / "program" / "Data.ini")[0], QString("/srv/stored"));
    }

    void EndingSavesNothing_data() {
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("End(&X)") << true;
        QTest::newRow("closing the window") << false;
    }
    // Text typed into the window is dropped without a question, whichever way the program is
    // ended.
    void EndingSavesNothing() {
        QFETCH(bool, byMenu);
        Start();
        Find<QLineEdit>("Text1")->setText("/srv/unsaved");
        if (byMenu) {
            Trigger("mnuend");
        } else {
            // With no run in progress, closing is accepted at once and ends the program.
            Window()->close();
        }
        QCOMPARE(m_app->ExitStatus(), std::optional<int>(0));
        QVERIFY(!fs::exists(m_root / "program" / "Data.ini"));
    }

    void OptionsEditAWorkingCopyOfTheSettings() {
        // Values other than the defaults, so that a field that was not loaded shows up. The colour
        // has three different parts, which would also reveal parts in the wrong order.
        AppSettings stored;
        stored.WarnOverwrite = 0;
        stored.AlwaysOnTop = 1;
        stored.LineWeightIndex = 3;
        stored.TraceColorB = Rgb(1, 2, 3);
        WriteSettingsFile(FormatSettingsText(stored));
        const std::string storedText = ReadFile(m_root / "program" / "Data.ini");
        Start();
        QVERIFY(Window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        OptionsDialog& options = m_app->Options();

        Trigger("Optmnu");
        QVERIFY(options.isVisible());
        QVERIFY(!Window()->isVisible());
        QCOMPARE(OptionsControl<QComboBox>("Combo1")->currentIndex(), 3);
        // Changes the dialog's copy alone: index 3 becomes 1 on screen, and the cancel after it
        // must leave both the file and the window as they were.
        ClickIn(options, "Command5"); // All Default
        QCOMPARE(OptionsControl<QComboBox>("Combo1")->currentIndex(), 1);
        ClickIn(options, "Command2"); // Cancel
        QVERIFY(!options.isVisible());
        QVERIFY(Window()->isVisible());
        QVERIFY(Window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(ReadFile(m_root / "program" / "Data.ini"), storedText);

        Trigger("Optmnu");
        // Opened again, the dialog starts from the stored settings and not from the defaults left
        // by the cancelled visit.
        QCOMPARE(OptionsControl<QComboBox>("Combo1")->currentIndex(), 3);
        QVERIFY(!OptionsControl<QCheckBox>("Check1")->isChecked());
        QCOMPARE(OptionsControl<ColourButton>("Command6")->FaceColour(), Rgb(1, 2, 3));

        // Saved: written at once, and the window comes back in its new band.
        OptionsControl<QCheckBox>("Check3")->setChecked(false);
        ClickIn(options, "Command1");
        QVERIFY(!options.isVisible());
        QVERIFY(Window()->isVisible());
        QVERIFY(!Window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        const QStringList lines = SettingsLines(m_root / "program" / "Data.ini");
        QCOMPARE(lines[4], QString(" 0 ")); // AlwaysOnTop
        QCOMPARE(lines[6], QString(" 3 ")); // LineWeightIndex
        QCOMPARE(lines[2], QString(" 0 ")); // WarnOverwrite
    }

    // Follows one colour from the palette through the dialog and the settings file to the chart of
    // a converted report.
    void APaletteColourReachesTheNextReport() {
        Start();
        OptionsDialog& options = m_app->Options();
        Trigger("Optmnu");
        ClickIn(options, "Command4"); // Trace A
        // Fetched after the button was clicked, since it may be null and has to be visible before
        // a swatch can be pressed.
        ColourPalette* palette = options.Palette();
        QVERIFY(palette != nullptr && palette->isVisible());
        ClickIn(*palette, "Swatch18"); // row 3, column 2: (255, 0, 0)
        // Object names repeat between windows: "Command4" is Trace A in the dialog and OK in the
        // palette. This is why ClickIn is told which window to search.
        ClickIn(*palette, "Command4"); // OK
        QCOMPARE(OptionsControl<ColourButton>("Command4")->FaceColour(), Rgb(255, 0, 0));
        ClickIn(options, "Command1"); // Save
        QCOMPARE(SettingsLines(m_root / "program" / "Data.ini")[7], QString(" 255 "));

        const fs::path source = Example("spectrum_three_traces.xml", "red.xml");
        QVERIFY(DropOn(List(), {source}, {}));
        Find<QLineEdit>("Text1")->setText(QString::fromStdString((m_root / "out").string()));
        Find<QCheckBox>("Check1")->setChecked(true);
        Click("Command1");
        const std::string workbook = (m_root / "out" / "red.xlsx").string();
        // One listed file: its workbook is handed to the desktop.
        QCOMPARE(m_dialogs->Calls("open with desktop: "), std::vector<std::string>{workbook});
        QVERIFY(fs::is_regular_file(workbook));

        // The finished workbook stays open in the engine, as shown to the user.
        excel::Worksheet& report = m_app->Conversion().Excel().Application().ActiveWorkbook().Worksheets("Report");
        // Checked first, because the next line takes chart 1, which needs at least one; the engine
        // counts charts and series from 1.
        QVERIFY(report.ChartObjectCount() > 0);
        excel::Chart& chart = report.ChartObjects(1).Chart();
        // Series 1 draws trace A.
        QCOMPARE(chart.SeriesCollection(1).Border().Color(), Rgb(255, 0, 0));
    }

    // Each row names a menu item, the engine version the program is built with and the one box
    // expected.
    void ShowsTheHelpBoxes_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("engineVersion");
        QTest::addColumn<QString>("expected");
        QTest::newRow("version") << "hlpver" << 16 << "message[Version Infomation]: Vantrel\r\nVer 2.1";
        QTest::newRow("engine 16") << "mnuxls" << 16 << "message[Vantrel]: Your Excel version is Excel 16";
        QTest::newRow("engine 11") << "mnuxls" << 11 << "message[Vantrel]: Your Excel version is Excel 2003";
        // A version text that does not fit 16 bits cannot be read.
        QTest::newRow("unreadable engine") << "mnuxls" << 40000 << "message[Vantrel]: Your Excel is not found.";
        QTest::newRow("operating system")
            << "mnuOS" << 16
            << "message[Vantrel]: " + QSysInfo::prettyProductName() + "\r\n" + QSysInfo::kernelVersion();
    }
    void ShowsTheHelpBoxes() {
        QFETCH(QString, item);
        QFETCH(int, engineVersion);
        QFETCH(QString, expected);
        // The engine version is part of the set-up, so it has to be given when the program is
        // built.
        MakeApp(engineVersion);
        QVERIFY(!m_app->Start({}));
        Trigger(qPrintable(item));
        // Compares the whole record, so a second box would fail the row as well.
        QCOMPARE(m_dialogs->calls, std::vector<std::string>{expected.toStdString()});
        QVERIFY(!m_app->ExitStatus());
    }

    void AnUnreadableEngineVersionEndsTheProgramInDebugMode() {
        MakeApp(40000);
        QVERIFY(!m_app->Start({}));
        // Set in the live settings after the start, which has already loaded its own.
        m_app->Conversion().Settings().DebugMode = 1;
        Trigger("mnuxls");
        const std::vector<std::string> boxes = m_dialogs->Calls("message[Error Message]: ");
        QCOMPARE(boxes.size(), std::size_t(1));
        // Some description must be there, but its wording is left open. The friendly "not found"
        // box of the normal mode must not appear.
        QVERIFY(!boxes[0].empty());
        QVERIFY(m_dialogs->Calls("message[Vantrel]").empty());
        QCOMPARE(m_app->ExitStatus(), std::optional<int>(1));
    }

private:
    void MakeApp(int engineVersion = kEngineMajorVersion) {
        m_app.reset();
        auto dialogs = std::make_unique<ScriptedDialogs>();
        m_dialogs = dialogs.get();
        m_app = std::make_unique<DesktopApp>(DesktopSetup{m_root / "program", (m_root / "sources").string(),
                                                          engineVersion, std::move(dialogs),
                                                          QString::fromStdString((m_root / "window.ini").string())});
    }
    void Start() {
        MakeApp();
        QVERIFY(!m_app->Start({}));
        QVERIFY(Window()->isVisible());
    }

    fs::path Path(const std::string& name) const {
        return m_root / "sources" / name;
    }
    // A copy of an example source under the test's own name.
    fs::path Example(const char* example, const char* name) const {
        fs::path copy = Path(name);
        fs::copy_file(fs::path(VANTREL_EXAMPLES_DIR) / example, copy, fs::copy_options::overwrite_existing);
        return copy;
    }
    void WriteSettingsFile(const std::string& text) const {
        std::ofstream(m_root / "program" / "Data.ini", std::ios::binary) << text;
    }

    MainWindow* Window() const {
        return &m_app->Window();
    }
    QListWidget* List() {
        return Find<QListWidget>("List1");
    }
    bool DropOn(QWidget* target, const QList<fs::path>& paths, Qt::KeyboardModifiers keys) {
        QList<QUrl> urls;
        for (const fs::path& path : paths) {
            urls << QUrl::fromLocalFile(QString::fromStdString(path.string()));
        }
        QWidget* receiver = target == List() ? List()->viewport() : target;
        return DragAndDrop(receiver, urls, keys);
    }

    template <typename T> T* Find(const char* name) {
        return Child<T>(*Window(), name);
    }
    template <typename T> T* OptionsControl(const char* name) {
        return Child<T>(m_app->Options(), name);
    }
    void Click(const char* button) {
        Find<QPushButton>(button)->click();
    }
    void Trigger(const char* item) {
        Find<QAction>(item)->trigger();
    }
    static void ClickIn(QWidget& window, const char* button) {
        Child<QPushButton>(window, button)->click();
    }

    std::optional<QTemporaryDir> m_dir;
    fs::path m_root;
    // Not owned; it is valid from MakeApp until m_app is reset.
    ScriptedDialogs* m_dialogs = nullptr;
    std::unique_ptr<DesktopApp> m_app;
};

// Supplies main with the application object that widgets need. The include below brings in the
// generated code for the test class, which must come after the class because it is defined in this
// source file.
QTEST_MAIN(DesktopAppTest)
#include "desktop_app_test.moc"
