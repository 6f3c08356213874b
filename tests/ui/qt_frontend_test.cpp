/*
 * Exercises QtFrontend on top of a real MainWindow: message boxes, questions, file dialogs, the
 * display of a run, and waiting. A call that shows a box blocks until the box closes, so a test
 * first schedules the answer with OnNextModal and then makes the call; the scheduled function
 * copies what the box shows, closes it, and the test checks the copy afterwards. Other tests queue
 * a timer and look whether it fired, which tells if a call let the event loop run. The frontend
 * and the test share one settings object.
 */
#include "modal_answer.h"

#include "settings/app_settings.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/qt_frontend.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

using namespace vantrel;
using namespace vantrel::ui;
using vantrel::ui::test::OnNextModal;

// Allows MessageIcon as a data column in ShowsMessageBoxes_data.
Q_DECLARE_METATYPE(vantrel::MessageIcon)

namespace {

// Copies of what a message box showed, because the test looks at them only after the blocking call
// has returned. The order of the fields matters: AnswerNextBox assigns them from a braced list.
struct BoxSeen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Records the next message box and closes it with the given button.
void AnswerNextBox(BoxSeen& seen, QMessageBox::StandardButton answer) {
    // This runs later, from a timer, when AnswerNextBox has long returned. So answer is copied,
    // and seen must live until the box has been closed.
    OnNextModal([&seen, answer](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // A failure leaves only this lambda. OnNextModal then rejects the dialog, so the blocked
        // call in the test still returns.
        QVERIFY(box != nullptr);
        seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
        // The answer has to be one of the buttons the box offers, since button() gives null for
        // others.
        box->button(answer)->click();
    });
}

// Like BoxSeen, filled from a braced list in field order.
struct DialogSeen {
    QString title;
    QStringList nameFilters;
    QString selectedNameFilter;
    QString directory;
    QString fileName;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    // Starts as true, so the check in AsksWhereToSave that no confirmation is asked can pass only
    // if a dialog was really recorded.
    bool confirmsOverwrite = true;
};

// Records the next file dialog, then chooses fileName in it (an empty name cancels).
void AnswerNextFileDialog(DialogSeen& seen, const QString& fileName) {
    OnNextModal([&seen, fileName](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog != nullptr);
        // "fileNameEdit" is the line edit inside Qt's own file dialog. A native dialog of the
        // platform has no such child, so the tests rely on the Qt one being shown.
        auto* nameBox = dialog->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(nameBox != nullptr);
        // Read before a name is typed, so the recorded file name is the one the dialog proposed.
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
    // The frontend is built last because it works on the window and the settings. The window is
    // shown before each test, as boxes, clicks and visibility checks need it.
    void init() {
        m_settings = AppSettings{};
        m_window = std::make_unique<MainWindow>();
        m_frontend = std::make_unique<QtFrontend>(*m_window, m_settings);
        m_frontend->ShowMainWindow();
    }
    // Destroys the frontend first, as it refers to the window.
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
        AnswerNextBox(seen, QMessageBox::Ok);
        // A lone \r and a \r\n pair each turn into one \n, so \r\r leaves an empty line. The tags
        // must come through as plain characters, neither removed nor escaped.
        m_frontend->ShowMessage("Error occurred.\rExit from the application\r\r<b>x</b>\r\nend", "Error Message", icon);
        QCOMPARE(seen.title, QString("Error Message"));
        QCOMPARE(seen.text, QString("Error occurred.\nExit from the application\n\n<b>x</b>\nend"));
        QCOMPARE(int(seen.icon), qtIcon);
        QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    // The question column picks the call: AskYesNo when true, ShowMessage when false. The long
    // title has 281 characters, 252 of them from the repeated folder, so it is expected to need
    // more than the screen's width.
    void BoxesAreWideEnoughForTheirTitles_data() {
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
        // Width and title are read while the box is open. Rejecting it suits both kinds of box,
        // and the answer is not used.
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
        // The width the full title would need decides which rules hold. If it fits the screen, the
        // title must be unchanged and the box at least that wide. If not, the box must hold the
        // shortened title, stay within the screen, and keep both the start of the path and the
        // file name.
        const int needed = MessageBox::TitleBarWidth(title);
        if (needed <= screenWidth) {
            QCOMPARE(shownTitle, title);
            QVERIFY2(boxWidth >= needed, qPrintable(QString("%1 < %2").arg(boxWidth).arg(needed)));
        } else {
            QVERIFY(boxWidth >= MessageBox::TitleBarWidth(shownTitle) && boxWidth <= screenWidth);
            QVERIFY2(shownTitle.endsWith("/run1.xlsx already exists"), qPrintable(shownTitle));
            QVERIFY2(shownTitle.startsWith("/srv/"), qPrintable(shownTitle));
            QVERIFY(MessageBox::TitleBarWidth(shownTitle) <= screenWidth);
        }
    }

    // The kept column is the tail that must survive any shortening: the last separator and all
    // that follows it. Both kinds of slash count as separators.
    void FitsATitleToItsWidth_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("kept");
        QTest::newRow("fits") << "Error Message" << 400 << "Error Message";
        QTest::newRow("path") << "/a/very/long/folder/name/here/run1.xlsx already exists" << 260
                              << "/run1.xlsx already exists";
        QTest::newRow("windows path") << "D:\\a\\very\\long\\folder\\name\\run1.xlsx already exists" << 260
                                      << "\\run1.xlsx already exists";
        // The name alone is 65 characters and cannot be expected to fit in 100 pixels, yet it must
        // still come back whole.
        QTest::newRow("file name alone too wide")
            << "/dir/" + QString(60, 'x') + ".xlsx" << 100 << "/" + QString(60, 'x') + ".xlsx";
    }
    void FitsATitleToItsWidth() {
        QFETCH(QString, title);
        QFETCH(int, width);
        QFETCH(QString, kept);
        // Text widths depend on the font of the machine, so the checks below use bounds and the
        // kept tail instead of an exact shortened string.
        const QFontMetrics metrics(QApplication::font());
        const QString fitted = FittedTitle(title, metrics, width);
        QVERIFY2(fitted.endsWith(kept), qPrintable(fitted));
        // A title that fits comes back unchanged and has no ellipsis (U+2026) to look for.
        if (fitted != title) {
            QVERIFY2(fitted.contains(QChar(0x2026)), qPrintable(fitted));
            // The limit is the given width, or the ellipsis plus the kept tail where that is
            // wider. The second case covers the row whose file name is too wide by itself.
            QVERIFY(metrics.horizontalAdvance(fitted) <=
                    std::max(width, metrics.horizontalAdvance(QChar(0x2026) + kept)));
        }
    }

    // No must give false and Yes true, so an answer that is the same for both buttons fails one of
    // the two calls.
    void AsksYesOrNo() {
        BoxSeen seen;
        AnswerNextBox(seen, QMessageBox::No);
        QVERIFY(!m_frontend->AskYesNo("Do you want to overwrite this file", "/out/run1.xlsx already exists"));
        QCOMPARE(seen.title, QString("/out/run1.xlsx already exists"));
        QCOMPARE(seen.text, QString("Do you want to overwrite this file"));
        QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(seen.icon, QMessageBox::NoIcon);

        AnswerNextBox(seen, QMessageBox::Yes);
        QVERIFY(m_frontend->AskYesNo("Do you want to overwrite this file", "t"));
    }

    void OpensASourceFile() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Of the type the selected filter shows, or the dialog would not offer it.
        const QString source = dir.filePath("run1.csv");
        // Creates an empty file; the temporary QFile closes it at the end of the statement.
        QFile(source).open(QIODevice::WriteOnly);
        DialogSeen seen;
        AnswerNextFileDialog(seen, source);
        // The filter string alternates captions and patterns, and the index counts pairs from 1,
        // so 2 selects "(*.csv)". In the names the dialog shows, "*.*" becomes "*", as in "All
        // Files (*)".
        const std::string chosen =
            m_frontend->GetOpenFilename("(*.xml),*.xml,(*.csv),*.csv,All Files (*.*),*.*", 2,
                                        "Open TQ5600 Family source file", dir.path().toStdString());
        QCOMPARE(QString::fromStdString(chosen), source);
        QCOMPARE(seen.title, QString("Open TQ5600 Family source file"));
        QCOMPARE(seen.nameFilters, (QStringList{"(*.xml)", "(*.csv)", "All Files (*)"}));
        QCOMPARE(seen.selectedNameFilter, QString("(*.csv)"));
        QCOMPARE(seen.mode, QFileDialog::AcceptOpen);

        // The cancel comes from a dialog that was really shown.
        seen = {};
        AnswerNextFileDialog(seen, QString());
        // A cancelled dialog gives an empty string, not the name chosen before.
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
        // Only the bare name is typed. The full path that comes back must take its folder from the
        // initial path, which the dialog splits into directory and file name.
        AnswerNextFileDialog(seen, "run1.xlsx");
        const std::string chosen = m_frontend->GetSaveAsFilename(initial.toStdString(), "Excel Files (*.xlsx),*.xlsx",
                                                                 1, "Save Results As", SaveAsAsk::FirstName);
        QCOMPARE(QString::fromStdString(chosen), initial);
        QCOMPARE(seen.title, QString("Save Results As"));
        QCOMPARE(seen.nameFilters, QStringList{"Excel Files (*.xlsx)"});
        QCOMPARE(seen.directory, QDir(dir.path()).path());
        QCOMPARE(seen.fileName, QString("run1.xlsx"));
        QCOMPARE(seen.mode, QFileDialog::AcceptSave);
        QVERIFY(!seen.confirmsOverwrite);

        // Cleared first, so the title checked at the end can come only from the second dialog.
        seen = {};
        AnswerNextFileDialog(seen, QString());
        QCOMPARE(m_frontend->GetSaveAsFilename(initial.toStdString(), "", 1, "Save Results As", SaveAsAsk::FirstName),
                 std::string());
        QCOMPARE(seen.title, QString("Save Results As"));
    }

    void ProcessesEventsAtEachStatusOnlyDuringARun() {
        // Idle: a status text shown by a command lets nothing else run meanwhile.
        bool eventRan = false;
        // A zero timer fires at the next pass of the event loop, so the flag tells whether a call
        // ran one. Here it must stay pending; it fires later, inside the status call made during
        // the run.
        QTimer::singleShot(0, this, [&eventRan] { eventRan = true; });
        m_frontend->SetStatusText("Error");
        QVERIFY(!eventRan);
        // Running: each status text lets the window catch up, and the locked window takes no input.
        m_frontend->SetMainControlsEnabled(false);
        auto* list = m_window->findChild<QListWidget*>("List1");
        m_window->SetFileListLines({"a.xml", "b.xml"});
        // Queued to run inside the next SetStatusText: it clicks the second row and presses Delete
        // in the middle of a run, and neither may select or remove anything.
        QTimer::singleShot(0, this, [list] {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
            QTest::keyClick(list, Qt::Key_Delete);
        });
        int removals = 0;
        connect(m_window.get(), &MainWindow::RemoveSelectedRequested, this, [&removals] { ++removals; });
        m_frontend->SetStatusText("Analyzing the source file");
        QVERIFY(eventRan);
        QVERIFY(list->selectedItems().isEmpty());
        QCOMPARE(removals, 0);
        m_frontend->SetMainControlsEnabled(true);
        // The same click and key as before now lead to one removal. This shows that it was the
        // lock that stopped them earlier, not a missed row or an unhandled key.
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
            // Sends a real mouse click instead of calling click(), because only an event passes
            // the place where the locked window holds back input.
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
            // A click that did not arrive leaves the box to the helper, which answers No.
            refused = box->isVisible();
        });
        // Yes can only come from the mouse click, as the helper's reject would make the answer No.
        QVERIFY(m_frontend->AskYesNo("Do you want to overwrite this file", "/out/run1.xlsx already exists"));
        QVERIFY(!refused);
        m_frontend->SetMainControlsEnabled(true);
    }

    // Outside a run, the range, status, value and percent calls must all return without running
    // events. Only WaitWithEvents may let the queued timer fire.
    void ShowsTheRunWithoutProcessingEvents() {
        bool eventRan = false;
        QTimer::singleShot(0, this, [&eventRan] { eventRan = true; });
        m_frontend->SetProgressRange(0, 100);
        m_frontend->SetStatusText("Analyzing the source file");
        m_frontend->SetProgressValue(1);
        m_frontend->SetPercentText("1%");
        QVERIFY(!eventRan);
        QCOMPARE(m_window->findChild<QLabel*>("Label4")->text(), QString("Analyzing the source file"));
        QCOMPARE(m_frontend->ProgressMaximum(), 100);
        QCOMPARE(m_window->findChild<QLabel*>("Label1")->text(), QString("1%"));

        QElapsedTimer clock;
        clock.start();
        // The argument is in seconds: 0.2 must last at least 200 ms, and the timer queued at the
        // start must have fired by then.
        m_frontend->WaitWithEvents(0.2);
        QVERIFY(clock.elapsed() >= 200);
        QVERIFY(eventRan);
    }

    // Asked to end the program while the end of a run is shown: the wait is over at once.
    void AStopRequestEndsTheWait() {
        QTimer::singleShot(50, this, [this] { m_frontend->RequestStop(); });
        QElapsedTimer clock;
        clock.start();
        m_frontend->WaitWithEvents(5);
        // The stop comes after about 50 ms of a five-second wait. The bound of half that time
        // leaves room for a slow machine and still tells an early end from a full wait.
        QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
        // The request outlasts the wait it ended, so the caller can still ask for it afterwards.
        QVERIFY(m_frontend->StopRequested());
    }

    void RefreshesTheListAndControls() {
        std::vector<std::string> names = {"a.xml", "b.csv"};
        m_frontend->FileListChanged(); // no source yet: nothing happens
        QVERIFY(m_window->FileListLines().isEmpty());
        // The frontend fetches the names through this function when FileListChanged is called.
        // Changing names alone shows nothing until the next call, which is why clear() below is
        // followed by one.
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

    // The setting is changed after the frontend was built and must take effect at the next
    // ShowMainWindow, so it has to be read on each call. The second change is made with the window
    // still visible.
    void ShowsTheWindowInTheBandOfTheSettings() {
        m_frontend->HideMainWindow();
        QVERIFY(!m_window->isVisible());
        m_settings.AlwaysOnTop = 1;
        m_frontend->ShowMainWindow();
        QVERIFY(m_window->isVisible());
        QVERIFY(m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        m_settings.AlwaysOnTop = 0;
        m_frontend->ShowMainWindow();
        QVERIFY(!m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

private:
    // Declared first and so destroyed last, after the window and the frontend that uses both.
    AppSettings m_settings;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<QtFrontend> m_frontend;
};

// Provides main() and the QApplication whose event loop the modal boxes and timers in these tests
// run on.
QTEST_MAIN(QtFrontendTest)
#include "qt_frontend_test.moc"
