#include "ui/main_window.h"

#include "run/program_info.h"
#include "ui/file_list_widget.h"
#include "ui/named_widget.h"
#include "ui/qt_text.h"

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

// The two headings stand out from the controls they head.
QLabel* Heading(const char* name, const QString& caption, QWidget* parent) {
    auto* label = NewNamed<QLabel>(name, caption, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QAction* NamedAction(QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    return action;
}

} // namespace

Form1::Form1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(ToQString(kProgramName));
    BuildMenus();
    setCentralWidget(BuildCentralArea());
    BuildStatusLine();
    setAcceptDrops(true);
    resize(480, 400);
}

void Form1::BuildMenus() {
    m_fileMenu = menuBar()->addMenu(QStringLiteral("File(&F)"));
    m_fileMenu->setObjectName(QStringLiteral("Filemnu"));
    connect(NamedAction(m_fileMenu, "Savemnu", QStringLiteral("Save(&S)")), &QAction::triggered, this,
            &Form1::SaveRequested);
    m_fileMenu->addSeparator();
    connect(NamedAction(m_fileMenu, "AddFilemnu", QStringLiteral("Add file(&O)")), &QAction::triggered, this,
            &Form1::AddFileRequested);
    connect(NamedAction(m_fileMenu, "Rmvmnu", QStringLiteral("Remove file(&R)")), &QAction::triggered, this,
            &Form1::RequestRemoveSelected);
    connect(NamedAction(m_fileMenu, "RmvAllmnu", QStringLiteral("Remove all file(&D)")), &QAction::triggered, this,
            &Form1::RemoveAllRequested);
    m_fileMenu->addSeparator();
    connect(NamedAction(m_fileMenu, "startmnu", QStringLiteral("Start(&E)")), &QAction::triggered, this,
            &Form1::StartRequested);
    m_fileMenu->addSeparator();
    connect(NamedAction(m_fileMenu, "mnuend", QStringLiteral("End(&X)")), &QAction::triggered, this,
            &Form1::EndRequested);

    m_toolMenu = menuBar()->addMenu(QStringLiteral("Tool(&T)"));
    m_toolMenu->setObjectName(QStringLiteral("Toolmnu"));
    connect(NamedAction(m_toolMenu, "Optmnu", QStringLiteral("Option(&O)")), &QAction::triggered, this,
            &Form1::OptionsRequested);

    m_helpMenu = menuBar()->addMenu(QStringLiteral("Help(&H)"));
    m_helpMenu->setObjectName(QStringLiteral("Helpmnu"));
    connect(NamedAction(m_helpMenu, "hlpver", QStringLiteral("version(&A)")), &QAction::triggered, this,
            &Form1::ProgramVersionRequested);
    m_helpMenu->addSeparator();
    connect(NamedAction(m_helpMenu, "mnuxls", QStringLiteral("Excel version")), &QAction::triggered, this,
            &Form1::ExcelVersionRequested);
    connect(NamedAction(m_helpMenu, "mnuOS", QStringLiteral("OS version")), &QAction::triggered, this,
            &Form1::OsVersionRequested);
}

QWidget* Form1::BuildCentralArea() {
    auto* area = new QWidget(this);
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(12, 10, 12, 8);
    layout->setSpacing(4);

    auto* listHeading = Heading("Label3", QStringLiteral("Open file list"), area);
    m_fileList = NewNamed<FileListWidget>("List1", area);
    m_fileList->setMinimumHeight(150);
    listHeading->setBuddy(m_fileList);
    m_addButton = NewNamed<QPushButton>("Command4", QStringLiteral("Add file"), area);
    m_removeButton = NewNamed<QPushButton>("Command3", QStringLiteral("Remove file"), area);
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
    layout->addLayout(listRow, 1);
    layout->addSpacing(10);

    auto* directoryHeading = Heading("Label2", QStringLiteral("Save Directory"), area);
    m_autoSaveBox = NewNamed<QCheckBox>("Check1", area);
    // The box has no caption of its own; the tip says what ticking it does.
    m_autoSaveBox->setToolTip(QStringLiteral("Save into this directory without asking"));
    m_directoryBox = NewNamed<QLineEdit>("Text1", area);
    // A file dropped on the box belongs to the list, not into the directory text.
    m_directoryBox->setAcceptDrops(false);
    directoryHeading->setBuddy(m_directoryBox);
    m_browseButton = NewNamed<QPushButton>("Command2", QStringLiteral("Browse..."), area);
    auto* directoryRow = new QHBoxLayout;
    directoryRow->setSpacing(8);
    directoryRow->addWidget(m_autoSaveBox);
    directoryRow->addWidget(m_directoryBox, 1);
    directoryRow->addWidget(m_browseButton);
    layout->addWidget(directoryHeading);
    layout->addLayout(directoryRow);
    layout->addSpacing(14);

    m_progressBar = NewNamed<QProgressBar>("ProgressBar1", area);
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    // The percentage has its own label beside the bar.
    m_progressBar->setTextVisible(false);
    m_percentLabel = NewNamed<QLabel>("Label1", QStringLiteral("0%"), area);
    m_percentLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_percentLabel->setMinimumWidth(m_percentLabel->fontMetrics().horizontalAdvance(QStringLiteral("100%")) + 6);
    m_startButton = NewNamed<QPushButton>("Command1", QStringLiteral("Start"), area);
    m_startButton->setMinimumWidth(m_addButton->sizeHint().width());
    auto* runRow = new QHBoxLayout;
    runRow->setSpacing(8);
    runRow->addWidget(m_progressBar, 1);
    runRow->addWidget(m_percentLabel);
    runRow->addSpacing(4);
    runRow->addWidget(m_startButton);
    layout->addLayout(runRow);

    // The list's buttons and Browse share one width so the right edge lines up.
    const int buttonWidth = std::max({m_addButton->sizeHint().width(), m_removeButton->sizeHint().width(),
                                      m_browseButton->sizeHint().width(), m_startButton->sizeHint().width()});
    for (QPushButton* button : {m_addButton, m_removeButton, m_browseButton, m_startButton}) {
        button->setMinimumWidth(buttonWidth);
    }

    connect(m_addButton, &QPushButton::clicked, this, &Form1::AddFileRequested);
    connect(m_removeButton, &QPushButton::clicked, this, &Form1::RequestRemoveSelected);
    connect(m_browseButton, &QPushButton::clicked, this, &Form1::BrowseRequested);
    connect(m_startButton, &QPushButton::clicked, this, &Form1::StartRequested);
    connect(m_fileList, &FileListWidget::FilesDropped, this,
            [this](const QStringList& paths, DropKeys keys) { emit FilesDropped(paths, DropTarget::FileList, keys); });
    return area;
}

void Form1::BuildStatusLine() {
    m_statusLabel = NewNamed<QLabel>("Label4", QStringLiteral("Ready"), this);
    // Long status texts are cut off instead of widening the window.
    m_statusLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_statusLabel->setContentsMargins(6, 0, 0, 0);
    auto* versionLabel = NewNamed<QLabel>("Label5", ToQString(kProgramVersionText), this);
    versionLabel->setContentsMargins(6, 0, 6, 0);
    statusBar()->addWidget(m_statusLabel, 1);
    statusBar()->addPermanentWidget(versionLabel);
    statusBar()->setSizeGripEnabled(false);
    // A rule sets the status line apart from the controls above it.
    statusBar()->setStyleSheet(QStringLiteral("QStatusBar { border-top: 1px solid palette(mid); }"));
}

void Form1::SetFileListLines(const QStringList& names) {
    m_fileList->clear();
    m_fileList->addItems(names);
}

QStringList Form1::FileListLines() const {
    QStringList lines;
    for (int row = 0; row < m_fileList->count(); ++row) {
        lines << m_fileList->item(row)->text();
    }
    return lines;
}

QList<int> Form1::SelectedRows() const {
    QList<int> rows;
    for (int row = 0; row < m_fileList->count(); ++row) {
        if (m_fileList->item(row)->isSelected()) {
            rows << row;
        }
    }
    return rows;
}

void Form1::SetOutputChoice(const QString& directory, bool autoSave) {
    m_directoryBox->setText(directory);
    m_autoSaveBox->setChecked(autoSave);
}

QString Form1::OutputDirectoryText() const {
    return m_directoryBox->text();
}

bool Form1::AutoSaveChecked() const {
    return m_autoSaveBox->isChecked();
}

void Form1::SetMainControlsEnabled(bool enabled) {
    m_controlsEnabled = enabled;
    for (QWidget* control : std::initializer_list<QWidget*>{m_addButton, m_removeButton, m_browseButton, m_startButton,
                                                            m_autoSaveBox, m_directoryBox}) {
        control->setEnabled(enabled);
    }
    for (QMenu* menu : {m_fileMenu, m_toolMenu, m_helpMenu}) {
        menu->menuAction()->setEnabled(enabled);
    }
    setAcceptDrops(enabled);
    m_fileList->SetDropsEnabled(enabled);
}

bool Form1::MainControlsEnabled() const {
    return m_controlsEnabled;
}

void Form1::SetStatusText(const QString& text) {
    // The status line is one line high: a multi-line message shows with its breaks as blanks.
    m_statusLabel->setText(WithDisplayLineBreaks(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    m_statusLabel->repaint();
}

void Form1::SetProgressRange(int minimum, int maximum) {
    m_progressBar->setRange(minimum, maximum);
    m_progressBar->repaint();
}

int Form1::ProgressMaximum() const {
    return m_progressBar->maximum();
}

void Form1::SetProgressValue(int value) {
    m_progressBar->setValue(value);
    m_progressBar->repaint();
}

void Form1::SetPercentText(const QString& text) {
    m_percentLabel->setText(text);
    m_percentLabel->repaint();
}

void Form1::ShowMainWindow(WindowBand band) {
    ApplyTopmost(band);
    show();
}

void Form1::HideMainWindow() {
    hide();
}

void Form1::WaitUntilOnScreen() {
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
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Form1::ApplyTopmost(WindowBand band) {
    const bool topmost = band == WindowBand::Topmost;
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

void Form1::RequestRemoveSelected() {
    emit RemoveSelectedRequested(SelectedRows());
}

void Form1::closeEvent(QCloseEvent* event) {
    event->accept();
    emit EndRequested();
}

void Form1::dragEnterEvent(QDragEnterEvent* event) {
    if (!m_controlsEnabled || !AcceptFileDrag(*event)) {
        event->ignore();
    }
}

void Form1::dragMoveEvent(QDragMoveEvent* event) {
    if (!m_controlsEnabled || !AcceptFileDrag(*event)) {
        event->ignore();
    }
}

void Form1::dropEvent(QDropEvent* event) {
    if (!m_controlsEnabled || !AcceptFileDrag(*event)) {
        event->ignore();
        return;
    }
    emit FilesDropped(DroppedLocalPaths(*event), DropTarget::Window, DropKeysOf(*event));
}

} // namespace vantrel::ui
