#pragma once

#include "ui/file_drop.h"
#include "ui/input_guard.h"

#include <QList>
#include <QMainWindow>
#include <QStringList>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;

namespace vantrel::ui {

class FileListWidget;

// Where files were dropped: on the window's surface or on its file list.
enum class DropTarget { Window, FileList };
// The band a shown main window is placed in.
enum class WindowBand { Ordinary, Topmost };
// Whether the controls a run locks take input.
enum class MainControls { Enabled, Disabled };
// The auto-save check box: ticked saves into the directory without asking.
enum class AutoSave { Off, On };

// The main window. A view: it shows what it is told and reports every user action as a signal;
// the file list, the settings and the run live elsewhere. Its controls carry the object names of
// object_names.h, which the rest of the program and the tests look for, and each has an accessible
// name. Return and keypad Enter press the focused button; Ctrl+O is "Add file(&O)" and Ctrl+Return
// "Start(&E)".
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);

    // List1 shows these lines in this order, nothing selected.
    void SetFileListLines(const QStringList& names);
    QStringList FileListLines() const;
    // Indices of the selected lines of List1, ascending.
    QList<int> SelectedRows() const;

    // The output directory box (Text1) and the auto-save check box (Check1).
    void SetOutputChoice(const QString& directory, AutoSave autoSave);
    QString OutputDirectoryText() const;
    AutoSave AutoSaveChoice() const;

    // Disabled: the Add, Remove, Browse and Start buttons, Check1, Text1, the three menus and
    // their items with their shortcuts, dropped files are refused (on the window and on the list),
    // and no key, click or other input
    // reaches any of the window's widgets (see InputGuard), while the window still repaints,
    // resizes and moves whenever events are processed. Closing the window then asks for
    // EndAfterRunRequested instead of closing it.
    void SetMainControls(MainControls controls);
    MainControls Controls() const;

    // The run display. Each setter paints its widget at once, without processing events, so a
    // run that keeps the event loop waiting still shows every step.
    void SetStatusText(const QString& text);
    void SetProgressRange(int minimum, int maximum);
    int ProgressMaximum() const;
    void SetProgressValue(int value);
    void SetPercentText(const QString& text);
    // A note just above the status line: what the user should know beyond the status texts (why a
    // run stopped, where its workbook is, what to do about it). It wraps onto as many lines as it
    // needs at the window's width. Empty hides it.
    void SetStatusNote(const QString& text);
    QString StatusNote() const;

    // The caption during a run: "Vantrel – FILE of FILES"; with files 0, the caption alone.
    void ShowFileInCaption(int file, int files);

    // Shows the window (not modal) in the given band; position and size stay as they were.
    void ShowMainWindow(WindowBand band);
    void HideMainWindow();
    // Returns once the shown window is on the screen and painted, or after a second at most. Only
    // the window system's own events are processed meanwhile; user input waits in the queue. A
    // run started right after showing the window thus shows its every step from the first one.
    void WaitUntilOnScreen();

signals:
    void AddFileRequested();                              // "Add file" button, "Add file(&O)"
    void RemoveSelectedRequested(const QList<int>& rows); // "Remove file", "Remove file(&R)", Delete on the
                                                          // list; rows ascending
    void RemoveAllRequested();                            // "Remove all file(&D)"
    void BrowseRequested();                               // "Browse..."
    void StartRequested();                                // "Start" button, "Start(&E)"
    void SaveRequested();                                 // "Save(&S)"
    void EndRequested();                                  // "End(&X)", closing the window while idle
    void EndAfterRunRequested();                          // closing the window while the controls are locked
    void OptionsRequested();                              // "Option(&O)"
    void ProgramVersionRequested();                       // "version(&A)"
    void ExcelVersionRequested();                         // "Excel version"
    void OsVersionRequested();                            // "OS version"
    // Local paths in drop order; keys matter only for drops on the list. Only drags that carry
    // something the list takes are accepted (CarriesSourceFiles); a drop after which the list has
    // no more lines than before is reported as refused to the drag's source.
    void FilesDropped(const QStringList& paths, DropTarget target, DropKeys keys);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildMenus();
    QWidget* BuildCentralArea();
    void BuildStatusLine();
    void ApplyTopmost(WindowBand band);
    void RequestRemoveSelected();

    FileListWidget* m_fileList = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_removeButton = nullptr;
    QLineEdit* m_directoryBox = nullptr;
    QCheckBox* m_autoSaveBox = nullptr;
    QPushButton* m_browseButton = nullptr;
    QPushButton* m_startButton = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_percentLabel = nullptr;
    QLabel* m_statusLabel = nullptr;
    QLabel* m_statusNote = nullptr;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_toolMenu = nullptr;
    QMenu* m_helpMenu = nullptr;
    MainControls m_controls = MainControls::Enabled;
    FileDrag m_drag;
    InputGuard m_inputGuard{*this};
};

} // namespace vantrel::ui
