/*
 * Builds the main window and passes on what the user does with it. A menu item and a button for
 * the same action end in the same signal, and removal by menu, button or key runs through one
 * method that reads the selected rows. SetMainControls switches between idle and running, and the
 * m_controls it records decides how closing, the list's delete key and drags over the window are
 * answered. The setters for status, progress and percentage repaint on the spot, so they work
 * while no events are being processed.
 */
#include "ui/main_window.h"

#include "run/program_info.h"
#include "ui/button_keys.h"
#include "ui/file_list_widget.h"
#include "ui/named_widget.h"
#include "ui/object_names.h"
#include "ui/qt_text.h"
#include "ui/screen_area.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace vantrel::ui {

namespace {

namespace names = object_names::main_window;

// The two headings stand out from the controls they head.
QLabel* Heading(const char* name, const QString& caption, QWidget* parent) {
    auto* label = NewNamed<QLabel>(name, caption, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The menu owns the action it adds; callers use the pointer only to set shortcuts and connect it.
QAction* NamedAction(QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    return action;
}

// The window's size before the user has given it one, within the screen it opens on.
QSize FirstSize(const QWidget& window) {
    // On a screen area 1024 wide and 400 high, nine tenths of the height is 360, so the window
    // opens at 480 by 360.
    return QSize(480, 400).boundedTo(AvailableScreenArea(window).size() * 9 / 10);
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QLatin1String(names::kWindow));
    setWindowTitle(ToQString(kProgramName));
    BuildMenus();
    setCentralWidget(BuildCentralArea());
    BuildStatusLine();
    setAcceptDrops(true);
    resize(FirstSize(*this));
    // Comes after the central area is built, so the buttons exist by the time the window is handed
    // over.
    LetEnterPressFocusedButtons(*this);
}

// The three menus are kept as members because SetMainControls disables them. Their items are not:
// it finds them again through actions(), so an item added here is locked during a run without
// further code.
void MainWindow::BuildMenus() {
    m_fileMenu = menuBar()->addMenu(QStringLiteral("File(&F)"));
    m_fileMenu->setObjectName(QLatin1String(names::kFileMenu));
    connect(NamedAction(m_fileMenu, names::kSaveItem, QStringLiteral("Save(&S)")), &QAction::triggered, this,
            &MainWindow::SaveRequested);
    m_fileMenu->addSeparator();
    QAction* addFile = NamedAction(m_fileMenu, names::kAddFileItem, QStringLiteral("Add file(&O)"));
    // The platform's standard key for opening, so on macOS it is Command+O.
    addFile->setShortcut(QKeySequence::Open);
    connect(addFile, &QAction::triggered, this, &MainWindow::AddFileRequested);
    // Goes through RequestRemoveSelected because triggered knows nothing of rows, which the
    // outgoing signal has to carry.
    connect(NamedAction(m_fileMenu, names::kRemoveFileItem, QStringLiteral("Remove file(&R)")), &QAction::triggered,
            this, &MainWindow::RequestRemoveSelected);
    connect(NamedAction(m_fileMenu, names::kRemoveAllItem, QStringLiteral("Remove all file(&D)")), &QAction::triggered,
            this, &MainWindow::RemoveAllRequested);
    m_fileMenu->addSeparator();
    QAction* start = NamedAction(m_fileMenu, names::kStartItem, QStringLiteral("Start(&E)"));
    // The keypad's Enter as well as the main one.
    start->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    connect(start, &QAction::triggered, this, &MainWindow::StartRequested);
    m_fileMenu->addSeparator();
    connect(NamedAction(m_fileMenu, names::kEndItem, QStringLiteral("End(&X)")), &QAction::triggered, this,
            &MainWindow::EndRequested);

    m_toolMenu = menuBar()->addMenu(QStringLiteral("Tool(&T)"));
    m_toolMenu->setObjectName(QLatin1String(names::kToolMenu));
    connect(NamedAction(m_toolMenu, names::kOptionItem, QStringLiteral("Option(&O)")), &QAction::triggered, this,
            &MainWindow::OptionsRequested);

    m_helpMenu = menuBar()->addMenu(QStringLiteral("Help(&H)"));
    m_helpMenu->setObjectName(QLatin1String(names::kHelpMenu));
    connect(NamedAction(m_helpMenu, names::kVersionItem, QStringLiteral("version(&A)")), &QAction::triggered, this,
            &MainWindow::ProgramVersionRequested);
    m_helpMenu->addSeparator();
    connect(NamedAction(m_helpMenu, names::kEngineVersionItem, QStringLiteral("Excel version")), &QAction::triggered,
            this, &MainWindow::ExcelVersionRequested);
    connect(NamedAction(m_helpMenu, names::kOsVersionItem, QStringLiteral("OS version")), &QAction::triggered, this,
            &MainWindow::OsVersionRequested);
}

// Builds the rows from top to bottom: file list, output directory, progress, note. The widgets
// belong to area, and inner layouts pass to the layout they are added to. Creation order is also
// the default Tab order, so moving a creation line changes where the focus goes next.
QWidget* MainWindow::BuildCentralArea() {
    auto* area = new QWidget(this);
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(12, 10, 12, 8);
    layout->setSpacing(4);

    auto* listHeading = Heading(names::kFileListHeading, QStringLiteral("Open file list"), area);
    m_fileList = NewNamed<FileListWidget>(names::kFileList, area);
    m_fileList->setMinimumHeight(150);
    m_fileList->setAccessibleName(listHeading->text());
    listHeading->setBuddy(m_fileList);
    m_addButton = NewNamed<QPushButton>(names::kAddFileButton, QStringLiteral("Add file"), area);
    m_removeButton = NewNamed<QPushButton>(names::kRemoveFileButton, QStringLiteral("Remove file"), area);
    auto* listButtons = new QVBoxLayout;
    listButtons->setSpacing(6);
    listButtons->addWidget(m_addButton);
    listButtons->addWidget(m_removeButton);
    listButtons->addStretch();
    auto* listRow = new QHBoxLayout;
    listRow->setSpacing(8);
    listRow->addWidget(m_fileList, 1);
    listRow->addLayout(listButtons);
    layout->addWidget(listHeading);
    // The one row with a stretch factor: when the window grows taller, the list takes the extra
    // height.
    layout->addLayout(listRow, 1);
    layout->addSpacing(10);

    auto* directoryHeading = Heading(names::kDirectoryHeading, QStringLiteral("Save Directory"), area);
    m_autoSaveBox = NewNamed<QCheckBox>(names::kAutoSaveBox, area);
    // The box has no caption of its own; the tip says what ticking it does, to the eye and to a
    // screen reader.
    m_autoSaveBox->setToolTip(QStringLiteral("Save into this directory without asking"));
    m_autoSaveBox->setAccessibleName(m_autoSaveBox->toolTip());
    m_directoryBox = NewNamed<QLineEdit>(names::kDirectoryBox, area);
    // A file dropped on the box belongs to the list, not into the directory text.
    m_directoryBox->setAcceptDrops(false);
    m_directoryBox->setAccessibleName(directoryHeading->text());
    directoryHeading->setBuddy(m_directoryBox);
    m_browseButton = NewNamed<QPushButton>(names::kBrowseButton, QStringLiteral("Browse..."), area);
    auto* directoryRow = new QHBoxLayout;
    directoryRow->setSpacing(8);
    directoryRow->addWidget(m_autoSaveBox);
    directoryRow->addWidget(m_directoryBox, 1);
    directoryRow->addWidget(m_browseButton);
    layout->addWidget(directoryHeading);
    layout->addLayout(directoryRow);
    layout->addSpacing(14);

    m_progressBar = NewNamed<QProgressBar>(names::kProgressBar, area);
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    // The percentage has its own label beside the bar.
    m_progressBar->setTextVisible(false);
    m_progressBar->setAccessibleName(QStringLiteral("Conversion progress"));
    m_percentLabel = NewNamed<QLabel>(names::kPercentLabel, QStringLiteral("0%"), area);
    // The label's text is the value, which a run clears at its start: the name says what it is.
    m_percentLabel->setAccessibleName(QStringLiteral("Percentage converted"));
    m_percentLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for the longest percentage from the start, so that the bar beside it does not shrink as
    // the text grows from "0%" to "100%".
    m_percentLabel->setMinimumWidth(m_percentLabel->fontMetrics().horizontalAdvance(QStringLiteral("100%")) + 6);
    m_startButton = NewNamed<QPushButton>(names::kStartButton, QStringLiteral("Start"), area);
    m_startButton->setMinimumWidth(m_addButton->sizeHint().width());
    auto* runRow = new QHBoxLayout;
    runRow->setSpacing(8);
    runRow->addWidget(m_progressBar, 1);
    runRow->addWidget(m_percentLabel);
    runRow->addSpacing(4);
    runRow->addWidget(m_startButton);
    layout->addLayout(runRow);

    // Wrapped at the window's width, so that a long file name or what to do about it shows whole.
    m_statusNote = NewNamed<QLabel>(names::kStatusNote, area);
    m_statusNote->setWordWrap(true);
    // Without this, Qt guesses the format from the text, and a file name containing something like
    // a tag could be taken for markup.
    m_statusNote->setTextFormat(Qt::PlainText);
    m_statusNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_statusNote->setFrameShape(QFrame::StyledPanel);
    m_statusNote->setMargin(4);
    m_statusNote->hide();
    layout->addSpacing(6);
    layout->addWidget(m_statusNote);

    // The list's buttons and Browse share one width so the right edge lines up.
    const int buttonWidth = std::max({m_addButton->sizeHint().width(), m_removeButton->sizeHint().width(),
                                      m_browseButton->sizeHint().width(), m_startButton->sizeHint().width()});
    // The widest hint sets the minimum for all four: hints of 90, 104, 96 and 80 give 104. It is a
    // minimum only, and it needs the four buttons to exist already.
    for (QPushButton* button : {m_addButton, m_removeButton, m_browseButton, m_startButton}) {
        button->setMinimumWidth(buttonWidth);
    }

    connect(m_addButton, &QPushButton::clicked, this, &MainWindow::AddFileRequested);
    connect(m_removeButton, &QPushButton::clicked, this, &MainWindow::RequestRemoveSelected);
    connect(m_browseButton, &QPushButton::clicked, this, &MainWindow::BrowseRequested);
    connect(m_startButton, &QPushButton::clicked, this, &MainWindow::StartRequested);
    // This key comes from the list itself and not through a menu item, so disabling the items does
    // not cover it; the lock is checked here.
    connect(m_fileList, &FileListWidget::RemoveKeyPressed, this, [this] {
        if (m_controls == MainControls::Enabled) {
            RequestRemoveSelected();
        }
    });
    // Adds the target to the list's own signal, so that receivers can tell this drop from one on
    // the surrounding window, which dropEvent reports.
    connect(m_fileList, &FileListWidget::FilesDropped, this,
            [this](const QStringList& paths, DropKeys keys) { emit FilesDropped(paths, DropTarget::FileList, keys); });
    return area;
}

void MainWindow::BuildStatusLine() {
    m_statusLabel = NewNamed<QLabel>(names::kStatusLabel, QStringLiteral("Ready"), this);
    // Long status texts are cut off instead of widening the window.
    m_statusLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_statusLabel->setContentsMargins(6, 0, 0, 0);
    auto* versionLabel = NewNamed<QLabel>(names::kVersionLabel, ToQString(kProgramVersionText), this);
    versionLabel->setContentsMargins(6, 0, 6, 0);
    statusBar()->addWidget(m_statusLabel, 1);
    // A permanent widget sits at the right end and is not covered by temporary status bar
    // messages.
    statusBar()->addPermanentWidget(versionLabel);
    statusBar()->setSizeGripEnabled(false);
    // A rule sets the status line apart from the controls above it.
    statusBar()->setStyleSheet(QStringLiteral("QStatusBar { border-top: 1px solid palette(mid); }"));
}

// The old items take their selection with them, so a caller that still needs SelectedRows has to
// read it before this call.
void MainWindow::SetFileListLines(const QStringList& names) {
    m_fileList->clear();
    m_fileList->addItems(names);
}

QStringList MainWindow::FileListLines() const {
    QStringList lines;
    for (int row = 0; row < m_fileList->count(); ++row) {
        lines << m_fileList->item(row)->text();
    }
    return lines;
}

// Walks the rows instead of asking for the selected items, whose order is not promised: selecting
// row 4 and then row 1 still gives 1, 4.
QList<int> MainWindow::SelectedRows() const {
    QList<int> rows;
    for (int row = 0; row < m_fileList->count(); ++row) {
        if (m_fileList->item(row)->isSelected()) {
            rows << row;
        }
    }
    return rows;
}

void MainWindow::SetOutputChoice(const QString& directory, AutoSave autoSave) {
    m_directoryBox->setText(directory);
    m_autoSaveBox->setChecked(autoSave == AutoSave::On);
}

// The text exactly as it stands in the box: not trimmed, and not checked to name an existing
// directory.
QString MainWindow::OutputDirectoryText() const {
    return m_directoryBox->text();
}

AutoSave MainWindow::AutoSaveChoice() const {
    return m_autoSaveBox->isChecked() ? AutoSave::On : AutoSave::Off;
}

// Everything is set from the argument alone, so calls need not be paired: one Enabled undoes any
// number of Disabled. It also means that Enabled turns on every control and item below, whatever
// state each had before.
void MainWindow::SetMainControls(MainControls controls) {
    m_controls = controls;
    const bool enabled = controls == MainControls::Enabled;
    // The file list is left out and so keeps its normal look during a run; SetDrops and the input
    // guard below keep drops and input away from it.
    for (QWidget* control : std::initializer_list<QWidget*>{m_addButton, m_removeButton, m_browseButton, m_startButton,
                                                            m_autoSaveBox, m_directoryBox}) {
        control->setEnabled(enabled);
    }
    for (QMenu* menu : {m_fileMenu, m_toolMenu, m_helpMenu}) {
        menu->menuAction()->setEnabled(enabled);
        // A shortcut reaches its item whether its menu can be opened or not.
        for (QAction* item : menu->actions()) {
            item->setEnabled(enabled);
        }
    }
    setAcceptDrops(enabled);
    m_fileList->SetDrops(enabled ? FileDrops::Accepted : FileDrops::Refused);
    m_inputGuard.Set(enabled ? InputGuard::State::Off : InputGuard::State::On);
}

MainControls MainWindow::Controls() const {
    return m_controls;
}

void MainWindow::SetStatusText(const QString& text) {
    // The status line is one line high: a multi-line message shows with its breaks as blanks.
    m_statusLabel->setText(WithDisplayLineBreaks(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    // update() would only queue the painting until events are processed next, and a busy run would
    // go on showing the previous text.
    m_statusLabel->repaint();
}

void MainWindow::SetProgressRange(int minimum, int maximum) {
    // Qt resets the bar when its value falls outside the new range, so set the range before the
    // value. With both ends 0 the bar turns into a busy indicator.
    m_progressBar->setRange(minimum, maximum);
    m_progressBar->repaint();
}

int MainWindow::ProgressMaximum() const {
    return m_progressBar->maximum();
}

void MainWindow::SetProgressValue(int value) {
    // Qt ignores a value outside the range: with 0 to 100, a value of 120 leaves the bar as it
    // was.
    m_progressBar->setValue(value);
    m_progressBar->repaint();
}

void MainWindow::SetPercentText(const QString& text) {
    m_percentLabel->setText(text);
    m_percentLabel->repaint();
}

void MainWindow::SetStatusNote(const QString& text) {
    m_statusNote->setText(text);
    // A hidden label takes no room in the layout, so the list gets the height back when the note
    // is emptied.
    m_statusNote->setVisible(!text.isEmpty());
}

QString MainWindow::StatusNote() const {
    return m_statusNote->text();
}

void MainWindow::ShowFileInCaption(int file, int files) {
    const QString caption = ToQString(kProgramName);
    // File 2 of 5 adds "2 of 5" after the program's name and a dash. With files at 0 the file
    // number is not used, which is how the plain caption is restored.
    setWindowTitle(files > 0 ? QStringLiteral("%1 \u2013 %2 of %3").arg(caption).arg(file).arg(files) : caption);
}

void MainWindow::ShowMainWindow(WindowBand band) {
    // Must come before show(): changing the flag hides a window that is already visible, and
    // show() brings it back.
    ApplyTopmost(band);
    show();
}

void MainWindow::HideMainWindow() {
    hide();
}

void MainWindow::WaitUntilOnScreen() {
    constexpr qint64 kLongestWaitMs = 1000;
    QElapsedTimer clock;
    clock.start();
    // Exposing a new window takes a round trip to the window system; the first paint follows
    // the expose event at once.
    while (isVisible() && (windowHandle() == nullptr || !windowHandle()->isExposed()) &&
           clock.elapsed() < kLongestWaitMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(5);
    }
    // One more pass after the loop, so that a paint still queued behind the expose event is
    // carried out before returning.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void MainWindow::ApplyTopmost(WindowBand band) {
    const bool topmost = band == WindowBand::Topmost;
    // Nothing to change, so the native window is not re-created and a visible window does not
    // flicker.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topmost) {
        return;
    }
    // Changing a window flag re-creates a native window, which a window manager may place anew;
    // put it back where it was.
    const bool placed = testAttribute(Qt::WA_WState_Created);
    const QPoint position = pos();
    const QSize extent = size();
    setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    if (placed) {
        move(position);
        resize(extent);
    }
}

// Emits even when nothing is selected, so receivers have to cope with an empty list of rows.
void MainWindow::RequestRemoveSelected() {
    emit RemoveSelectedRequested(SelectedRows());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // During a run the window stays until the run has stopped; the program ends then.
    if (m_controls == MainControls::Disabled) {
        event->ignore();
        // Each further attempt to close during the run emits this again, so receivers must bear
        // repeats.
        emit EndAfterRunRequested();
        return;
    }
    event->accept();
    // Emitted while the close is still being handled; Qt hides the window only after this method
    // returns.
    emit EndRequested();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Dropped anywhere on the window, the files go into the list: it shows that it will take them.
    m_fileList->SetDropHighlight(m_drag.Enter(*event, m_controls == MainControls::Enabled));
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    m_drag.Move(*event, m_controls == MainControls::Enabled);
}

void MainWindow::dragLeaveEvent(QDragLeaveEvent* event) {
    m_fileList->SetDropHighlight(false);
    event->accept();
}

void MainWindow::dropEvent(QDropEvent* event) {
    m_fileList->SetDropHighlight(false);
    // The list is passed along because its lines are counted to tell whether the drop was taken.
    // Receivers of FilesDropped therefore have to add the files before they return, not later from
    // the event loop.
    m_drag.Drop(
        *event, m_controls == MainControls::Enabled, *m_fileList,
        [this](const QStringList& paths, DropKeys keys) { emit FilesDropped(paths, DropTarget::Window, keys); });
}

} // namespace vantrel::ui
