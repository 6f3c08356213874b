/*
 * Drives a real main window through Qt events and its public methods, and checks what its controls
 * show and which signals it emits. Each test, and each row of a data-driven test, gets a new
 * window from init, whose FilesDropped handler plays the program: it records the drop and then
 * adds the paths to the list, or adds nothing when the list is to count as full. Tests look up
 * controls by object name, click, press keys or drag on them, and compare the signals heard. A
 * function ending in _data supplies the rows for the function it is named after.
 */
#include "accessible_names.h"
#include "drag_and_drop.h"
#include "find_child.h"

#include "ui/file_list_widget.h"
#include "ui/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace vantrel::ui;
using vantrel::ui::test::Child;
using vantrel::ui::test::DragAndDrop;

// Test columns carry their values as QVariant, so the type has to be known to Qt's metatype
// system. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

namespace {

// The arguments of one FilesDropped signal, copied so that they can be compared after the drag is
// over.
struct Drop {
    QStringList paths;
    DropTarget target;
    DropKeys keys;
};

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and before each data row. The test object
    // itself lives for the whole run, so whatever a test changes in its members has to be put back
    // here.
    void init() {
        m_window = std::make_unique<MainWindow>();
        m_drops.clear();
        m_listTakes = true;
        // The program's side of a drop: the list takes the files, unless it is full.
        connect(m_window.get(), &MainWindow::FilesDropped, this,
                [this](const QStringList& paths, DropTarget target, DropKeys keys) {
                    // Recorded before the list is asked, so a drop that a full list turns down
                    // still counts as delivered.
                    m_drops.push_back({paths, target, keys});
                    // The handler runs inside the signal, so the list has grown, or not, by the
                    // time the window carries on with the drop. This is the only answer the window
                    // gets here: the full list row expects a refused drop merely because no lines
                    // were added.
                    if (m_listTakes) {
                        m_window->SetFileListLines(m_window->FileListLines() + paths);
                    }
                });
    }
    // Tests connect lambdas that hold their local variables by reference, with the long-lived test
    // object as context. Destroying the window, which is the sender, ends those connections before
    // the next test.
    void cleanup() { m_window.reset(); }

    void HasItsControlsUnderTheirNames() {
        QCOMPARE(m_window->objectName(), QString("Form1"));
        QCOMPARE(m_window->windowTitle(), QString("Vantrel"));
        const QList<std::pair<const char*, QString>> labels = {
            {"Label3", "Open file list"}, {"Label2", "Save Directory"}, {"Label1", "0%"},
            {"Label4", "Ready"},          {"Label5", "Ver 2.1"},
        };
        for (const auto& [name, caption] : labels) {
            QCOMPARE(Find<QLabel>(name)->text(), caption);
        }
        const QList<std::pair<const char*, QString>> buttons = {
            {"Command4", "Add file"}, {"Command3", "Remove file"}, {"Command2", "Browse..."}, {"Command1", "Start"}};
        for (const auto& [name, caption] : buttons) {
            QCOMPARE(Find<QPushButton>(name)->text(), caption);
        }
        // The box has no caption of its own, which is why the next test asks for an accessible
        // name that says what it does.
        QCOMPARE(Find<QCheckBox>("Check1")->text(), QString());
        // The lookup is the check: a missing child, or one of another type, ends the run inside
        // Find.
        QVERIFY(Find<QLineEdit>("Text1"));
        QCOMPARE(Find<QProgressBar>("ProgressBar1")->value(), 0);
        // Several rows can be selected at once, which removing rows 1 and 3 together depends on.
        QCOMPARE(Find<QListWidget>("List1")->selectionMode(), QAbstractItemView::ExtendedSelection);
    }

    void EveryControlHasAnAccessibleName() {
        // With its text emptied, the label can no longer be named by what it shows.
        m_window->SetPercentText(""); // as a run clears it
        QCOMPARE(test::ControlsWithoutName(*m_window).join(','), QString());
        // Named by what they are, not by a caption they lack.
        QCOMPARE(Find<QCheckBox>("Check1")->accessibleName(), QString("Save into this directory without asking"));
        QCOMPARE(Find<QListWidget>("List1")->accessibleName(), QString("Open file list"));
    }

    // Return and keypad Enter press the focused button, as Space does; Ctrl+O adds a file and
    // Ctrl+Return starts, from wherever the focus is, but not while a run locks the window.
    void KeysPressButtonsAndMenuItems_data() {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("keys");
        // The one signal the key must cause, or an empty string when it must cause none.
        QTest::addColumn<QString>("heard");
        QTest::newRow("Return on Start") << "Command1" << int(Qt::Key_Return) << Qt::KeyboardModifiers() << "start";
        QTest::newRow("keypad Enter on Add file")
            << "Command4" << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << "add";
        QTest::newRow("Return on Browse...")
            << "Command2" << int(Qt::Key_Return) << Qt::KeyboardModifiers() << "browse";
        QTest::newRow("Space on Remove file")
            << "Command3" << int(Qt::Key_Space) << Qt::KeyboardModifiers() << "remove";
        // Return in the line edit must not fall through to Start or another button.
        QTest::newRow("Return in the directory box") << "Text1" << int(Qt::Key_Return) << Qt::KeyboardModifiers() << "";
        QTest::newRow("Ctrl+O in the list")
            << "List1" << int(Qt::Key_O) << Qt::KeyboardModifiers(Qt::ControlModifier) << "add";
        QTest::newRow("Ctrl+Return in the directory box")
            << "Text1" << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier) << "start";
        // Two modifiers joined by | already have the column's type, Qt::KeyboardModifiers. A
        // single one is a plain enumerator and has to be wrapped, as in the rows above, because a
        // column takes only its exact type.
        QTest::newRow("Ctrl+keypad Enter on Browse...")
            << "Command2" << int(Qt::Key_Enter) << (Qt::ControlModifier | Qt::KeypadModifier) << "start";
    }
    void KeysPressButtonsAndMenuItems() {
        QFETCH(QString, focused);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, keys);
        QFETCH(QString, heard);
        QStringList seen;
        connect(m_window.get(), &MainWindow::StartRequested, this, [&seen] { seen << "start"; });
        connect(m_window.get(), &MainWindow::AddFileRequested, this, [&seen] { seen << "add"; });
        connect(m_window.get(), &MainWindow::BrowseRequested, this, [&seen] { seen << "browse"; });
        connect(m_window.get(), &MainWindow::RemoveSelectedRequested, this, [&seen] { seen << "remove"; });
        m_window->show();
        // Keyboard focus and shortcuts work only in the active window, so the key must wait until
        // the window system has activated it.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        auto* target = Find<QWidget>(qPrintable(focused));
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key), keys);
        // The whole list is compared, so a key that acts twice fails too: Ctrl+keypad Enter on
        // Browse... must give just "start", not "browse" as well.
        QCOMPARE(seen, heard.isEmpty() ? QStringList() : QStringList{heard});

        // Locked for a run: nothing is heard.
        seen.clear();
        // The same key goes to the same widget again, so each row tries its button or shortcut
        // under the lock as well.
        m_window->SetMainControls(MainControls::Disabled);
        QTest::keyClick(target, Qt::Key(key), keys);
        m_window->SetMainControls(MainControls::Enabled);
        QVERIFY(seen.isEmpty());
    }

    void CaptionCountsTheFilesOfARun() {
        m_window->ShowFileInCaption(12, 100);
        QCOMPARE(m_window->windowTitle(), QString("Vantrel \u2013 12 of 100"));
        // Zero of zero takes the count away and leaves the bare title.
        m_window->ShowFileInCaption(0, 0);
        QCOMPARE(m_window->windowTitle(), QString("Vantrel"));
    }

    void HasItsMenusInOrder() {
        // Each menu's entries, "-" for a separator, as caption:object name.
        const QStringList expected = {
            "File(&F):Filemnu",
            "Save(&S):Savemnu|-|Add file(&O):AddFilemnu|Remove file(&R):Rmvmnu|Remove all file(&D):RmvAllmnu|-|"
            "Start(&E):startmnu|-|End(&X):mnuend",
            "Tool(&T):Toolmnu",
            "Option(&O):Optmnu",
            "Help(&H):Helpmnu",
            "version(&A):hlpver|-|Excel version:mnuxls|OS version:mnuOS",
        };
        // Each menu in the bar adds two strings, its own and then its entries joined by "|". The
        // six expected strings are therefore three menus, and "Option(&O):Optmnu" is the single
        // entry of Tool, not a menu beside it.
        QStringList actual;
        for (QAction* top : m_window->menuBar()->actions()) {
            // The caption comes from the action in the bar, but the object name from the menu it
            // opens.
            actual << top->text() + ":" + top->menu()->objectName();
            QStringList items;
            for (QAction* item : top->menu()->actions()) {
                items << (item->isSeparator() ? QString("-") : item->text() + ":" + item->objectName());
            }
            actual << items.join("|");
        }
        QCOMPARE(actual, expected);
    }

    void ReportsEveryAction() {
        QStringList seen;
        // Makes a slot that appends one word. The word is captured by value because the parameter
        // is gone once note returns, while the list is shared by reference among all the slots.
        const auto note = [&seen](const char* what) { return [&seen, what] { seen << what; }; };
        connect(m_window.get(), &MainWindow::AddFileRequested, this, note("add"));
        connect(m_window.get(), &MainWindow::RemoveAllRequested, this, note("remove all"));
        connect(m_window.get(), &MainWindow::BrowseRequested, this, note("browse"));
        connect(m_window.get(), &MainWindow::StartRequested, this, note("start"));
        connect(m_window.get(), &MainWindow::SaveRequested, this, note("save"));
        connect(m_window.get(), &MainWindow::EndRequested, this, note("end"));
        connect(m_window.get(), &MainWindow::OptionsRequested, this, note("options"));
        connect(m_window.get(), &MainWindow::ProgramVersionRequested, this, note("version"));
        connect(m_window.get(), &MainWindow::ExcelVersionRequested, this, note("excel"));
        connect(m_window.get(), &MainWindow::OsVersionRequested, this, note("os"));

        // Command3 and its menu entry Rmvmnu are left to RemovesTheSelectedRows, since their
        // signal carries row numbers.
        for (const char* button : {"Command4", "Command2", "Command1"}) {
            Find<QPushButton>(button)->click();
        }
        for (const char* item :
             {"AddFilemnu", "RmvAllmnu", "startmnu", "Savemnu", "Optmnu", "hlpver", "mnuxls", "mnuOS", "mnuend"}) {
            Find<QAction>(item)->trigger();
        }
        // "add" and "start" appear twice, once from the button and once from the menu entry, which
        // shows that both routes end in the same signal.
        QCOMPARE(seen, (QStringList{"add", "browse", "start", "add", "remove all", "start", "save", "options",
                                    "version", "excel", "os", "end"}));
    }

    void RemovesTheSelectedRows() {
        m_window->SetFileListLines({"a.xml", "b.xml", "c.csv", "d.xml", "e.csv"});
        auto* list = Find<QListWidget>("List1");
        list->item(1)->setSelected(true);
        list->item(3)->setSelected(true);
        QList<QList<int>> requests;
        connect(m_window.get(), &MainWindow::RemoveSelectedRequested, this,
                [&requests](const QList<int>& rows) { requests << rows; });
        Find<QPushButton>("Command3")->click();
        Find<QAction>("Rmvmnu")->trigger();
        // The window only asks for the removal. As the handler here just records, the rows stay
        // selected after the button's click, and the menu entry reports the same zero-based rows,
        // b.xml and d.xml.
        QCOMPARE(requests, (QList<QList<int>>{{1, 3}, {1, 3}}));

        // Plays the program's answer to the request: new lines replace the old ones, and no
        // selection may carry over to rows that now hold other files.
        m_window->SetFileListLines({"a.xml", "c.csv", "e.csv"});
        QCOMPARE(m_window->FileListLines(), (QStringList{"a.xml", "c.csv", "e.csv"}));
        QVERIFY(m_window->SelectedRows().isEmpty());
    }

    void ClosingEndsTheProgram() {
        bool ended = false;
        connect(m_window.get(), &MainWindow::EndRequested, this, [&ended] { ended = true; });
        m_window->show();
        m_window->close();
        // No event loop runs after close(), so the signal has to come during the call itself.
        QVERIFY(ended);
    }

    void DeliversDroppedFiles_data() {
        QTest::addColumn<bool>("onList");
        QTest::addColumn<Qt::KeyboardModifiers>("keys");
        // Held and compared as int, so DropKeys needs no metatype declaration.
        QTest::addColumn<int>("expectedKeys");
        QTest::newRow("window") << false << Qt::KeyboardModifiers() << int(DropKeys::Other);
        QTest::newRow("window, ctrl") << false << Qt::KeyboardModifiers(Qt::ControlModifier)
                                      << int(DropKeys::CtrlAlone);
        QTest::newRow("list") << true << Qt::KeyboardModifiers() << int(DropKeys::Other);
        QTest::newRow("list, ctrl alone")
            << true << Qt::KeyboardModifiers(Qt::ControlModifier) << int(DropKeys::CtrlAlone);
        // Ctrl counts only when it is the sole modifier: with Shift or Alt added, the drop is
        // reported as Other.
        QTest::newRow("list, ctrl shift") << true << (Qt::ControlModifier | Qt::ShiftModifier) << int(DropKeys::Other);
        QTest::newRow("list, ctrl alt") << true << (Qt::ControlModifier | Qt::AltModifier) << int(DropKeys::Other);
        QTest::newRow("list, shift") << true << Qt::KeyboardModifiers(Qt::ShiftModifier) << int(DropKeys::Other);
    }
    void DeliversDroppedFiles() {
        QFETCH(bool, onList);
        QFETCH(Qt::KeyboardModifiers, keys);
        QFETCH(int, expectedKeys);
        QWidget* target = onList ? Find<QListWidget>("List1")->viewport() : static_cast<QWidget*>(m_window.get());
        // Four URLs go in and three paths come out. The web address is left out, while notes.txt
        // stays, although a drag of that file alone would be refused. The files need not exist.
        const QList<QUrl> urls = {QUrl::fromLocalFile("/data/b.xml"), QUrl("https://example.com/x.xml"),
                                  QUrl::fromLocalFile("/data/a b.csv"), QUrl::fromLocalFile("/data/notes.txt")};
        QVERIFY(DragAndDrop(target, urls, keys));
        QCOMPARE(m_drops.size(), 1);
        // Local files only, in the drag's order, with the system's separators; the extension is the
        // list's business.
        const QStringList expected = {"/data/b.xml", "/data/a b.csv", "/data/notes.txt"};
        // Joined so that one call converts all the paths, then split again; this works because no
        // path contains "|".
        QCOMPARE(m_drops[0].paths, QDir::toNativeSeparators(expected.join('|')).split('|'));
        QCOMPARE(m_drops[0].target, onList ? DropTarget::FileList : DropTarget::Window);
        QCOMPARE(int(m_drops[0].keys), expectedKeys);
    }

    void RefusesDragsWithoutLocalFiles() {
        QVERIFY(!DragAndDrop(m_window.get(), {QUrl("https://example.com/a.xml")}, {}));
        QVERIFY(!DragAndDrop(Find<QListWidget>("List1")->viewport(), {}, {}));
        // A refusal must also be silent: no FilesDropped, not even one with an empty list of
        // paths.
        QVERIFY(m_drops.isEmpty());
    }

    // The drag shows beforehand whether the drop would add anything, and the drop's source hears
    // afterwards whether it did.
    void TakesOnlyDragsThatAddFiles_data() {
        QTest::addColumn<bool>("onList");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("listTakes");
        // Whether the enter event is accepted; the next column says whether the finished drop is
        // accepted as a copy.
        QTest::addColumn<bool>("entered");
        QTest::addColumn<bool>("dropped");
        // The extension is matched by case: run.XML does not count as a source, while run.csv
        // below does.
        QTest::newRow("no source name") << true << QStringList{"notes.txt", "run.XML"} << true << false << false;
        QTest::newRow("an empty folder") << false << QStringList{"empty"} << true << false << false;
        QTest::newRow("a folder of measurements") << true << QStringList{"measurements"} << true << true << true;
        QTest::newRow("a source among others") << false << QStringList{"notes.txt", "run.csv"} << true << true << true;
        // The enter event is judged by the files alone, so it is accepted. Only the drop finds
        // that nothing was added, and is refused.
        QTest::newRow("a full list") << true << QStringList{"run.csv"} << false << true << false;
    }
    void TakesOnlyDragsThatAddFiles() {
        QFETCH(bool, onList);
        QFETCH(QStringList, files);
        QFETCH(bool, listTakes);
        QFETCH(bool, entered);
        QFETCH(bool, dropped);
        QTemporaryDir dir;
        // The only thing inside "empty" is a folder called sub.xml, so a folder with a source's
        // name must not pass for a file.
        QVERIFY(QDir(dir.path()).mkpath("empty/sub.xml"));
        QVERIFY(QDir(dir.path()).mkpath("measurements"));
        // Opening for writing creates the file, and the temporary object closes it at the end of
        // the statement. The files named directly in the rows are never created.
        QFile(dir.filePath("measurements/a.xml")).open(QIODevice::WriteOnly);
        QList<QUrl> urls;
        for (const QString& file : files) {
            urls << QUrl::fromLocalFile(dir.filePath(file));
        }
        m_listTakes = listTakes;
        auto* list = Find<FileListWidget>("List1");
        QWidget* target = onList ? list->viewport() : static_cast<QWidget*>(m_window.get());

        auto data = std::make_unique<QMimeData>();
        data->setUrls(urls);
        const QPoint centre = target->rect().center();
        // Sent by hand, with no drop after it, so that the highlight can be checked while the drag
        // is still over the window.
        QDragEnterEvent enter(centre, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        QCOMPARE(enter.isAccepted(), entered);
        // The list shows that it will take them, wherever on the window they are dragged.
        QCOMPARE(list->DropHighlighted(), entered);
        // A complete second drag. The highlight must be gone afterwards whether the files were
        // taken, turned down by a full list or refused on entering.
        QCOMPARE(DragAndDrop(target, urls, {}), dropped);
        QVERIFY(!list->DropHighlighted());
        // Follows entered, not dropped: the full list row has its drop delivered once even though
        // it is refused.
        QCOMPARE(m_drops.size(), entered ? 1 : 0);
    }

    void DisablesTheMainControls() {
        m_window->SetMainControls(MainControls::Disabled);
        QVERIFY(m_window->Controls() == MainControls::Disabled);
        const QList<QWidget*> controls = {Find<QPushButton>("Command4"), Find<QPushButton>("Command3"),
                                          Find<QPushButton>("Command2"), Find<QPushButton>("Command1"),
                                          Find<QCheckBox>("Check1"),     Find<QLineEdit>("Text1")};
        for (QWidget* control : controls) {
            QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
        }
        for (QAction* menu : m_window->menuBar()->actions()) {
            QVERIFY2(!menu->isEnabled(), qPrintable(menu->text()));
        }
        const QList<QUrl> urls = {QUrl::fromLocalFile("/data/a.xml")};
        // The same drag succeeds further down once the controls are enabled, so the lock alone
        // accounts for the refusal.
        QVERIFY(!DragAndDrop(m_window.get(), urls, {}));
        QVERIFY(!DragAndDrop(Find<QListWidget>("List1")->viewport(), urls, {}));
        QVERIFY(m_drops.isEmpty());

        m_window->SetMainControls(MainControls::Enabled);
        for (QWidget* control : controls) {
            QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
        }
        for (QAction* menu : m_window->menuBar()->actions()) {
            QVERIFY(menu->isEnabled());
        }
        QVERIFY(DragAndDrop(m_window.get(), urls, {}));
        QVERIFY(DragAndDrop(Find<QListWidget>("List1")->viewport(), urls, {}));
        QCOMPARE(m_drops.size(), 2);
    }

    void PlacesTheWindowInItsBand() {
        m_window->ShowMainWindow(WindowBand::Ordinary);
        // Taken after showing, when the window has its real size, to compare with the size after
        // the change of band.
        const QSize size = m_window->size();
        QVERIFY(!m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        m_window->HideMainWindow();
        QVERIFY(!m_window->isVisible());
        m_window->ShowMainWindow(WindowBand::Topmost);
        // Qt hides a window when its flags change, so it must be shown again, at the same size,
        // after the on-top flag is set.
        QVERIFY(m_window->isVisible());
        QVERIFY(m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(m_window->size(), size);
        // Here the band changes while the window is visible, without hiding it first.
        m_window->ShowMainWindow(WindowBand::Ordinary);
        QVERIFY(m_window->isVisible());
        QVERIFY(!m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

    void ShowsTheOutputChoiceAndTheRun() {
        m_window->SetOutputChoice("/srv/out", AutoSave::Off);
        QCOMPARE(Find<QLineEdit>("Text1")->text(), QString("/srv/out"));
        QVERIFY(m_window->AutoSaveChoice() == AutoSave::Off);
        // Changes the controls directly, as a user would; the getters must return what the
        // controls hold now, not what SetOutputChoice last set.
        Find<QLineEdit>("Text1")->setText("/srv/typed");
        Find<QCheckBox>("Check1")->setChecked(true);
        QCOMPARE(m_window->OutputDirectoryText(), QString("/srv/typed"));
        QVERIFY(m_window->AutoSaveChoice() == AutoSave::On);

        m_window->SetProgressRange(0, 150);
        m_window->SetProgressValue(50);
        // The percent label is set separately from the bar: 50 of 150 is 33%, but the caller
        // supplies the text.
        m_window->SetPercentText("33%");
        // Each carriage return becomes one blank, so the doubled one leaves two blanks before "Bad
        // file".
        m_window->SetStatusText("Error occurred.\rExit from the application\r\rBad file");
        QCOMPARE(m_window->ProgressMaximum(), 150);
        QCOMPARE(Find<QProgressBar>("ProgressBar1")->value(), 50);
        QCOMPARE(Find<QLabel>("Label1")->text(), QString("33%"));
        // One line high: the breaks of a message show as blanks.
        QCOMPARE(Find<QLabel>("Label4")->text(), QString("Error occurred. Exit from the application  Bad file"));
    }

private:
    // Searches the window's children at any depth, menu actions included, and never returns null.
    template <typename T> T* Find(const char* name) { return Child<T>(*m_window, name); }

    std::unique_ptr<MainWindow> m_window;
    QList<Drop> m_drops;
    // False makes the FilesDropped handler behave like a full list.
    bool m_listTakes = true;
};

// Creates the QApplication before the test object, as widgets cannot exist without one. The moc
// output is included below because the Q_OBJECT class is defined in this source file rather than
// in a header.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
