/*
 * Drives a QtFrontend on a real MainWindow and checks what the user would see and what the caller
 * gets back. Message boxes and file dialogs hold up the call that shows them, so a test first arms
 * an answer with OnNextModal and then makes the call; the answer runs from a timer while the box
 * is open, copies what it shows and closes it, and the test compares the copy afterwards.
 * SetMainControlsEnabled(false) stands for the start of a run and true for its end, and that
 * switch decides whether a status text processes events and whether boxes are modal.
 */
#include "modal_answer.h"

#include "settings/app_settings.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/qt_frontend.h"
#include "ui/window_state.h"

#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <optional>

using namespace vantrel;
using namespace vantrel::ui;
using vantrel::ui::test::OnNextModal;

// Lets the icon be a column of the ShowsMessageBoxes table, whose values travel through QVariant.
Q_DECLARE_METATYPE(vantrel::MessageIcon)

namespace {

// A copy of what a box showed, taken while it is open, so that the test can compare after the call
// has returned. The members are filled by position in AnswerNextBox, so their order must match
// there.
struct BoxSeen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool focusDrawn = false;
};

// Records the next message box and closes it with the given button.
void AnswerNextBox(BoxSeen& seen, QMessageBox::StandardButton answer) {
    // seen is held by reference and must live until the box has been answered, whereas answer is
    // copied. A QVERIFY that fails in here leaves just the lambda, and OnNextModal then rejects
    // the box.
    OnNextModal([&seen, answer](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box != nullptr);
        seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                box->testAttribute(Qt::WA_KeyboardFocusChange)};
        // The click closes the box, so it comes after the copy. The answer has to be one of the
        // box's own buttons, as button() returns null for others.
        box->button(answer)->click();
    });
}

// The same kind of copy for a file dialog, also filled by position.
struct DialogSeen {
    QString title;
    QStringList nameFilters;
    QString selectedNameFilter;
    QString directory;
    QString fileName;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    // Starts as true, so the check that no overwrite question is asked cannot pass on a dialog
    // that was never recorded.
    bool confirmsOverwrite = true;
};

// Records the next file dialog, then chooses fileName in it (an empty name cancels).
void AnswerNextFileDialog(DialogSeen& seen, const QString& fileName) {
    OnNextModal([&seen, fileName](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog != nullptr);
        // This is the object name Qt gives the name box inside its own file dialog.
        auto* nameBox = dialog->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(nameBox != nullptr);
        // Copied before anything is typed, so fileName is the name the dialog offered by itself.
        // The last value is turned round: the option says "do not confirm", the member says
        // "confirms".
        seen = {dialog->windowTitle(),
                dialog->nameFilters(),
                dialog->selectedNameFilter(),
                dialog->directory().path(),
                nameBox->text(),
                dialog->acceptMode(),
                !dialog->testOption(QFileDialog::DontConfirmOverwrite)};
        if (fileName.isEmpty()) {
            dialog->reject();
            return;
        }
        // Typed, as a user would: selecting in the list races with the directory loading.
        nameBox->setText(fileName);
        // QFileDialog hides accept(); through QDialog it still reaches the file dialog's own checks.
        static_cast<QDialog*>(dialog)->accept();
    });
}

} // namespace

class QtFrontendTest : public QObject {
    Q_OBJECT

private slots:
    // The real file dialogs keep Qt's own state in the user's configuration: a test's copy instead.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // The frontend works on this very m_settings and not on a copy, so a test can change a value
    // later and see the effect. The window is shown at once, as the boxes and dialogs open over
    // it.
    void init() {
        m_settings = AppSettings{};
        m_window = std::make_unique<MainWindow>();
        m_frontend = std::make_unique<QtFrontend>(*m_window, m_settings);
        m_frontend->ShowMainWindow();
    }
    // The frontend goes first, because it refers to the window.
    void cleanup() {
        m_frontend.reset();
        m_window.reset();
    }

    void ShowsMessageBoxes_data() {
        QTest::addColumn<MessageIcon>("icon");
        QTest::addColumn<int>("qtIcon");
        QTest::newRow("error") << MessageIcon::Critical << int(QMessageBox::Critical);
        QTest::newRow("warning") << MessageIcon::Warning << int(QMessageBox::Warning);
        QTest::newRow("information") << MessageIcon::Information << int(QMessageBox::Information);
        QTest::newRow("none") << MessageIcon::None << int(QMessageBox::NoIcon);
    }
    void ShowsMessageBoxes() {
        QFETCH(MessageIcon, icon);
        QFETCH(int, qtIcon);
        BoxSeen seen;
        // The answer must be armed before the call, because ShowMessage returns only after the box
        // is closed.
        AnswerNextBox(seen, QMessageBox::Ok);
        m_frontend->ShowMessage("Error occurred.\rExit from the application\r\r<b>x</b>\r\nend", "Error Message", icon);
        QCOMPARE(seen.title, QString("Error Message"));
        // A lone \r becomes one \n, \r\r becomes two, and \r\n becomes a single one and not two.
        // The tags stay in the text as they were passed.
        QCOMPARE(seen.text, QString("Error occurred.\nExit from the application\n\n<b>x</b>\nend"));
        QCOMPARE(int(seen.icon), qtIcon);
        QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(seen.focusDrawn);
    }

    void BoxesAreWideEnoughForTheirTitles_data() {
        // question picks the call that shows the title: AskYesNo for true, ShowMessage for false.
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("question");
        QTest::newRow("error") << "Error Message" << false;
        QTest::newRow("version") << "Version Infomation" << false;
        QTest::newRow("overwrite") << "/srv/reports/2024/run1.xlsx already exists" << true;
        // Wider than any screen: elided between folders, never in the file name.
        QTest::newRow("overwrite, long path")
            << "/srv/" + QString("measurement campaign/").repeated(12) + "run1.xlsx already exists" << true;
    }
    void BoxesAreWideEnoughForTheirTitles() {
        QFETCH(QString, title);
        QFETCH(bool, question);
        const int screenWidth = m_window->screen()->availableGeometry().width();
        int boxWidth = 0;
        QString shownTitle;
        // The width and title are read while the box is on screen, after it has been laid out.
        // Rejecting is enough here, since the returned answer is not looked at.
        OnNextModal([&boxWidth, &shownTitle](QWidget* modal) {
            boxWidth = modal->width();
            shownTitle = modal->windowTitle();
            static_cast<QDialog*>(modal)->reject();
        });
        if (question) {
            m_frontend->AskYesNo("Do you want to overwrite this file", title.toStdString());
        } else {
            m_frontend->ShowMessage("x", title.toStdString(), MessageIcon::Critical);
        }
        const int needed = TitledMessageBox::TitleBarWidth(title);
        // Font and screen decide which branch a row takes. The long path has 5 + 12 * 21 + 24 =
        // 281 characters and is meant for the second one, where the title is shortened and the box
        // has to fit the shortened title without outgrowing the screen.
        if (needed <= screenWidth) {
            QCOMPARE(shownTitle, title);
            QVERIFY2(boxWidth >= needed, qPrintable(QString("%1 < %2").arg(boxWidth).arg(needed)));
        } else {
            QVERIFY(boxWidth >= TitledMessageBox::TitleBarWidth(shownTitle) && boxWidth <= screenWidth);
            QVERIFY2(shownTitle.endsWith("/run1.xlsx already exists"), qPrintable(shownTitle));
            QVERIFY2(shownTitle.startsWith("/srv/"), qPrintable(shownTitle));
            QVERIFY(TitledMessageBox::TitleBarWidth(shownTitle) <= screenWidth);
        }
    }

    void FitsATitleToItsWidth_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("width");
        // width is in pixels, and kept is the ending that must survive: the last separator, of
        // either kind, and all that follows it.
        QTest::addColumn<QString>("kept");
        QTest::newRow("fits") << "Error Message" << 400 << "Error Message";
        QTest::newRow("path") << "/a/very/long/folder/name/here/run1.xlsx already exists" << 260
                              << "/run1.xlsx already exists";
        QTest::newRow("windows path") << "D:\\a\\very\\long\\folder\\name\\run1.xlsx already exists" << 260
                                      << "\\run1.xlsx already exists";
        // The name cannot fit in 100 pixels. It is still kept whole, so the result may be wider
        // than asked.
        QTest::newRow("file name alone too wide")
            << "/dir/" + QString(60, 'x') + ".xlsx" << 100 << "/" + QString(60, 'x') + ".xlsx";
    }
    void FitsATitleToItsWidth() {
        QFETCH(QString, title);
        QFETCH(int, width);
        QFETCH(QString, kept);
        const QFontMetrics metrics(QApplication::font());
        const QString fitted = FittedTitle(title, metrics, width);
        QVERIFY2(fitted.endsWith(kept), qPrintable(fitted));
        // A shortened title must contain the ellipsis character. It may exceed the width only when
        // the ellipsis and the kept ending are already wider, and then by no more than they need.
        if (fitted != title) {
            QVERIFY2(fitted.contains(QChar(0x2026)), qPrintable(fitted));
            QVERIFY(metrics.horizontalAdvance(fitted) <=
                    std::max(width, metrics.horizontalAdvance(QChar(0x2026) + kept)));
        }
    }

    void AsksYesOrNo() {
        BoxSeen seen;
        AnswerNextBox(seen, QMessageBox::No);
        QVERIFY(!m_frontend->AskYesNo("Do you want to overwrite this file", "/out/run1.xlsx already exists"));
        QCOMPARE(seen.title, QString("/out/run1.xlsx already exists"));
        QCOMPARE(seen.text, QString("Do you want to overwrite this file"));
        QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(seen.icon, QMessageBox::NoIcon);

        // The second answer shows that the result follows the button, as a fixed false would have
        // passed the first half.
        AnswerNextBox(seen, QMessageBox::Yes);
        QVERIFY(m_frontend->AskYesNo("Do you want to overwrite this file", "t"));
    }

    void OpensASourceFile() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Of the type the selected filter shows, or the dialog would not offer it.
        const QString source = dir.filePath("run1.csv");
        // An empty file is enough, but it has to exist, because a dialog for opening refuses a
        // name it cannot find.
        QFile(source).open(QIODevice::WriteOnly);
        DialogSeen seen;
        AnswerNextFileDialog(seen, source);
        // The filter string holds pairs of caption and pattern separated by commas, and the index
        // counts pairs from 1, so 2 selects the csv pair. Qt gets three name filters from it, with
        // *.* turned into *.
        const std::string chosen =
            m_frontend->GetOpenFilename("(*.xml),*.xml,(*.csv),*.csv,All Files (*.*),*.*", 2,
                                        "Open TQ5600 Family source file", dir.path().toStdString());
        QCOMPARE(QString::fromStdString(chosen), QDir::toNativeSeparators(source));
        QCOMPARE(seen.title, QString("Open TQ5600 Family source file"));
        QCOMPARE(seen.nameFilters, (QStringList{"(*.xml)", "(*.csv)", "All Files (*)"}));
        QCOMPARE(seen.selectedNameFilter, QString("(*.csv)"));
        QCOMPARE(seen.mode, QFileDialog::AcceptOpen);

        // The cancel comes from a dialog that was really shown.
        seen = {};
        AnswerNextFileDialog(seen, QString());
        // A cancelled dialog gives an empty string.
        QCOMPARE(m_frontend->GetOpenFilename("(*.xml),*.xml", 1, "t", ""), std::string());
        QCOMPARE(seen.title, QString("t"));
    }

    void AsksWhereToSave() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The file exists already: the dialog must not ask about it, its caller does.
        const QString initial = dir.filePath("run1.xlsx");
        QFile(initial).open(QIODevice::WriteOnly);

        DialogSeen seen;
        // Only the bare name is typed. The dialog completes it with its current folder, so getting
        // the full path back shows that it opened in the folder of the initial file.
        AnswerNextFileDialog(seen, "run1.xlsx");
        const std::string chosen = m_frontend->GetSaveAsFilename(initial.toStdString(), "Excel Files (*.xlsx),*.xlsx",
                                                                 1, "Save Results As", SaveAsAsk::FirstName);
        QCOMPARE(QString::fromStdString(chosen), QDir::toNativeSeparators(initial));
        QCOMPARE(seen.title, QString("Save Results As"));
        QCOMPARE(seen.nameFilters, QStringList{"Excel Files (*.xlsx)"});
        // The initial path is split in two: the folder is where the dialog starts, the name stands
        // in its name box.
        QCOMPARE(seen.directory, QDir(dir.path()).path());
        QCOMPARE(seen.fileName, QString("run1.xlsx"));
        QCOMPARE(seen.mode, QFileDialog::AcceptSave);
        QVERIFY(!seen.confirmsOverwrite);

        // Cleared so that the title checked below can only come from the second dialog.
        seen = {};
        AnswerNextFileDialog(seen, QString());
        QCOMPARE(m_frontend->GetSaveAsFilename(initial.toStdString(), "", 1, "Save Results As", SaveAsAsk::FirstName),
                 std::string());
        QCOMPARE(seen.title, QString("Save Results As"));
    }

    // Qt's first size (624 x 412) cut every column; the size the user leaves a dialog at is the one
    // it opens at next, in this run and the next (WindowState), each kind of dialog its own.
    void FileDialogsShowTheirColumnsAndKeepTheirSize() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString stateFile = dir.filePath("window.ini");
        const QSize available = m_window->screen()->availableGeometry().size();
        // Opens a file dialog once and returns the size it came up with and the width of column 1.
        // Each call builds new QtDialogs, so a remembered size can come only from the WindowState
        // passed in.
        const auto openDialog = [this, &dir](WindowState& state, const QSize& resizeTo) {
            QtDialogs dialogs(*m_window, &state);
            QSize shown;
            int sizeColumn = 0;
            OnNextModal([&](QWidget* modal) {
                shown = modal->size();
                sizeColumn = modal->findChild<QTreeView*>("treeView")->header()->sectionSize(1);
                // A default QSize is (-1, -1) and not valid, which means: leave the dialog at the
                // size it opened with.
                if (resizeTo.isValid()) {
                    modal->resize(resizeTo);
                }
                // The dialog is cancelled, yet its size has to be remembered all the same.
                static_cast<QDialog*>(modal)->reject();
            });
            dialogs.GetOpenFilename("(*.xml),*.xml", 1, "t", dir.path().toStdString());
            return std::pair(shown, sizeColumn);
        };
        WindowState state(stateFile);
        const auto [first, sizeColumn] = openDialog(state, QSize(700, 480));
        QVERIFY2(first.width() > 624 && first.height() > 412,
                 qPrintable(QString("%1x%2").arg(first.width()).arg(first.height())));
        QVERIFY(first.width() <= available.width() && first.height() <= available.height());
        // Column 1 holds the file sizes, and a text as long as this one must fit without being
        // cut.
        QVERIFY(sizeColumn > QFontMetrics(m_window->font()).horizontalAdvance("1023.9 KiB"));
        QCOMPARE(openDialog(state, {}).first, QSize(700, 480));
        // The next run of the program reads it back.
        WindowState nextRun(stateFile);
        // state is still alive at this point, so the size must have reached the file when the
        // dialog closed and not when the WindowState is destroyed.
        QCOMPARE(openDialog(nextRun, {}).first, QSize(700, 480));
        // Only dialogs for opening were used, so the other kind still has no size.
        QCOMPARE(nextRun.FileDialog(FileDialogKind::SaveAs).size, QSize());
    }

    void ProcessesEventsAtEachStatusOnlyDuringARun() {
        // Idle: a status text shown by a command lets nothing else run meanwhile.
        bool eventRan = false;
        // A zero timer fires as soon as events are processed, so eventRan tells whether
        // SetStatusText did that.
        QTimer::singleShot(0, this, [&eventRan] { eventRan = true; });
        m_frontend->SetStatusText("Error");
        QVERIFY(!eventRan);
        // Running: each status text lets the window catch up, and the locked window takes no input.
        m_frontend->SetMainControlsEnabled(false);
        auto* list = m_window->findChild<QListWidget*>("List1");
        m_window->SetFileListLines({"a.xml", "b.xml"});
        // Queued now and run inside the next SetStatusText: a click on the second line and the
        // Delete key, sent while the window is locked.
        QTimer::singleShot(0, this, [list] {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
            QTest::keyClick(list, Qt::Key_Delete);
        });
        int removals = 0;
        connect(m_window.get(), &MainWindow::RemoveSelectedRequested, this, [&removals] { ++removals; });
        m_frontend->SetStatusText("Analyzing the source file");
        // Set by the timer started while idle, which stayed queued until this status text.
        QVERIFY(eventRan);
        QVERIFY(list->selectedItems().isEmpty());
        QCOMPARE(removals, 0);
        m_frontend->SetMainControlsEnabled(true);
        // The same click and key work once the window is unlocked. Without this, the zero above
        // could also mean that the input misses the list.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(removals, 1);
    }

    // The locked window keeps out the user's input, not that of the boxes the run shows over it
    // (they belong to the window): they are answered by a click as at any other time.
    void ABoxShownDuringARunTakesTheUsersClick() {
        m_frontend->SetMainControlsEnabled(false);
        bool refused = false;
        OnNextModal([&refused](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box != nullptr);
            // A real mouse event, since click() would call the button directly and bypass the
            // filtering of input this test is about.
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
            // A click that did not arrive leaves the box to the helper, which answers No.
            refused = box->isVisible();
        });
        QVERIFY(m_frontend->AskYesNo("Do you want to overwrite this file", "/out/run1.xlsx already exists"));
        QVERIFY(!refused);
        m_frontend->SetMainControlsEnabled(true);
    }

    // Qt drops the window system's close request to a window that a modal dialog blocks. During a
    // run the boxes and dialogs are not modal, so that a close asked for meanwhile is heard; idle
    // they are.
    void BoxesDuringARunLeaveTheWindowClosable_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("running");
        // Three kinds of dialog, each idle and during a run, give six rows.
        for (const char* dialog : {"question", "message", "save as"}) {
            QTest::addRow("%s, idle", dialog) << QString(dialog) << false;
            QTest::addRow("%s, running", dialog) << QString(dialog) << true;
        }
    }
    void BoxesDuringARunLeaveTheWindowClosable() {
        QFETCH(QString, dialog);
        QFETCH(bool, running);
        m_frontend->SetMainControlsEnabled(!running);
        bool shown = false;
        bool blocking = false;
        OnNextModal([&](QWidget* box) {
            shown = box->isVisible();
            // Has to be read while the box is open. Afterwards there is no modal window in either
            // case.
            blocking = QGuiApplication::modalWindow() != nullptr;
            static_cast<QDialog*>(box)->reject();
        });
        if (dialog == "question") {
            m_frontend->AskYesNo("Do you want to overwrite this file", "/out/run1.xlsx already exists");
        } else if (dialog == "message") {
            m_frontend->ShowMessage("Error", "Error Message", MessageIcon::Critical);
        } else {
            m_frontend->GetSaveAsFilename("/tmp/run1.xlsx", "Excel Files (*.xlsx),*.xlsx", 1, "Save Results As",
                                          SaveAsAsk::FirstName);
        }
        // Without this, a running row would also pass if no box had appeared, since blocking
        // starts as false.
        QVERIFY(shown);
#ifdef Q_OS_WIN
        // Windows' own file dialog disables its owner whatever Qt is told, so it stays modal.
        const bool alwaysModal = dialog == "save as";
#else
        const bool alwaysModal = false;
#endif
        // Idle, the dialog must block the window; during a run it must not, except where the
        // platform's own dialog does so anyway.
        QCOMPARE(blocking, !running || alwaysModal);
        m_frontend->SetMainControlsEnabled(true);
    }

#if defined(Q_OS_LINUX)
    // Qt's own call only knows that the desktop's opener started; its exit status tells whether a
    // program took the workbook. The opener here is a script on PATH that answers as the row says.
    void TellsWhetherTheDesktopOpenedTheWorkbook_data() {
        QTest::addColumn<QString>("answer"); // the script's last line; "" for no opener at all
        QTest::addColumn<bool>("opened");
        QTest::newRow("opened") << "exit 0" << true;
        QTest::newRow("no program for workbooks") << "exit 3" << false;
        QTest::newRow("no opener") << "" << false;
    }
    void TellsWhetherTheDesktopOpenedTheWorkbook() {
        QFETCH(QString, answer);
        QFETCH(bool, opened);
        QTemporaryDir bin;
        QVERIFY(bin.isValid());
        // With an empty answer no script is written, so the folder that becomes PATH holds no
        // opener at all.
        if (!answer.isEmpty()) {
            QFile opener(bin.filePath("xdg-open"));
            QVERIFY(opener.open(QIODevice::WriteOnly));
            opener.write(("#!/bin/sh\nprintf '%s' \"$1\" > \"${0%/*}/asked\"\n" + answer + "\n").toUtf8());
            // Closed before it is used: Linux does not execute a file that is still open for
            // writing, and the text might not be on disk yet.
            opener.close();
            opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        const QByteArray path = qgetenv("PATH");
        // Puts PATH back on every way out, also when a check fails and returns early; later tests
        // share this process.
        const auto restorePath = qScopeGuard([path] { qputenv("PATH", path); });
        // PATH is replaced and not extended, so an opener installed on the machine cannot be found
        // instead of the script.
        qputenv("PATH", bin.path().toLocal8Bit());
        // Declared outside the block because the callback writes to it, so it must outlive
        // dialogs. Empty means that no answer has come yet.
        std::optional<DesktopOpening> told;
        {
            QtDialogs dialogs(*m_window);
            dialogs.OpenWithDesktop("/out/run 1.xlsx", [&told](DesktopOpening opening) { told = opening; });
            // The answer comes through the event loop after the opener has ended, so the test
            // waits for it while processing events.
            QTRY_VERIFY(told.has_value());
        }
        QCOMPARE(*told == DesktopOpening::Opened, opened);
        if (!answer.isEmpty()) {
            QFile asked(bin.filePath("asked"));
            QVERIFY(asked.open(QIODevice::ReadOnly));
            // The path contains a space and must arrive as one argument, not two.
            QCOMPARE(asked.readAll(), QByteArray("/out/run 1.xlsx"));
        }
        // The window says where the workbook is instead.
        if (!opened) {
            // PATH still points to the test's folder, so the frontend's own attempt fails the same
            // way. The note appears later, hence the check that waits.
            m_frontend->ShowFinishedWorkbook("/out/run.xlsx");
            QTRY_COMPARE(m_window->StatusNote(), QString("Saved as /out/run.xlsx. No program here opens workbooks: "
                                                         "install a spreadsheet program to open it."));
        }
    }
#endif

    void ShowsTheRunWithoutProcessingEvents() {
        bool eventRan = false;
        QTimer::singleShot(0, this, [&eventRan] { eventRan = true; });
        // The text is set before the controls are locked, because during a run a status text would
        // process events. The progress calls after the lock must not.
        m_frontend->SetStatusText("Analyzing the source file");
        m_frontend->SetMainControlsEnabled(false);
        m_frontend->SetProgressRange(0, 100);
        m_frontend->SetProgressValue(1);
        m_frontend->SetPercentText("1%");
        QVERIFY(!eventRan);
        QCOMPARE(m_window->findChild<QLabel*>("Label4")->text(), QString("Analyzing the source file"));
        QCOMPARE(m_frontend->ProgressMaximum(), 100);
        QCOMPARE(m_window->findChild<QLabel*>("Label1")->text(), QString("1%"));
        m_frontend->SetMainControlsEnabled(true);

        QElapsedTimer clock;
        clock.start();
        // The time is given in seconds, so 0.2 means at least 200 ms. This wait does process
        // events, and the timer queued at the start fires now.
        m_frontend->WaitWithEvents(0.2);
        QVERIFY(clock.elapsed() >= 200);
        QVERIFY(eventRan);
    }

    // Asked to end the program while the end of a run is shown: the wait is over at once.
    void AStopRequestEndsTheWait() {
        // Fires inside the wait, 50 ms after the start. The limit of 2500 ms leaves room for a
        // slow machine and is still half of the 5 seconds asked for.
        QTimer::singleShot(50, this, [this] { m_frontend->RequestStop(); });
        QElapsedTimer clock;
        clock.start();
        m_frontend->WaitWithEvents(5);
        QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(m_frontend->StopRequested());
    }

    void RefreshesTheListAndControls() {
        std::vector<std::string> names = {"a.xml", "b.csv"};
        m_frontend->FileListChanged(); // no source yet: nothing happens
        QVERIFY(m_window->FileListLines().isEmpty());
        // The source is called again at each FileListChanged. It reads names by reference, so
        // clearing the vector shows in the window only after the next call.
        m_frontend->SetFileListSource([&names] { return names; });
        m_frontend->FileListChanged();
        QCOMPARE(m_window->FileListLines(), (QStringList{"a.xml", "b.csv"}));
        names.clear();
        m_frontend->FileListChanged();
        QVERIFY(m_window->FileListLines().isEmpty());

        m_frontend->SetMainControlsEnabled(false);
        QVERIFY(!m_window->findChild<QPushButton*>("Command1")->isEnabled());
        m_frontend->SetMainControlsEnabled(true);
        QVERIFY(m_window->findChild<QPushButton*>("Command1")->isEnabled());
    }

    void ShowsTheWindowInTheBandOfTheSettings() {
        m_frontend->HideMainWindow();
        QVERIFY(!m_window->isVisible());
        // Changed after the frontend was built: the setting is read when the window is shown, not
        // when the frontend is created.
        m_settings.AlwaysOnTop = 1;
        m_frontend->ShowMainWindow();
        QVERIFY(m_window->isVisible());
        QVERIFY(m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        m_settings.AlwaysOnTop = 0;
        // Shown again without being hidden first, the window must also lose the flag it had
        // gained.
        m_frontend->ShowMainWindow();
        QVERIFY(!m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

private:
    // The order matters for destruction, which runs backwards: frontend, then window, then
    // settings, so that nothing is destroyed before what refers to it.
    AppSettings m_settings;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<QtFrontend> m_frontend;
};

// Supplies main() with a QApplication, which widgets need. The included moc file belongs to the
// class with Q_OBJECT defined in this source file.
QTEST_MAIN(QtFrontendTest)
#include "qt_frontend_test.moc"
