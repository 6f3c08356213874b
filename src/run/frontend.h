#pragma once

#include <string>
#include <string_view>

namespace vantrel {

enum class MessageIcon { None, Critical, Warning, Information };

// The title of every error box.
inline constexpr std::string_view kErrorBoxTitle = "Error Message";

// The error box of a file that failed: its failure message, the file's path on a line of its own so
// that the user can tell which listed file it was, then what became of an earlier workbook.
struct FailureBox {
    std::string message; // "Error occurred." ... down to the cause (see FailureMessage)
    std::string source;  // the failing source file, "" when none was known yet
    std::string kept;    // "" or the line saying the earlier workbook was kept
    // The box: message, CR source (when known), CR kept (when any); after a message whose detail is
    // empty (it ends CR CR) the next line takes the detail's place.
    std::string Text() const;
    // The same without the source: what the status line and the log show.
    std::string StatusText() const;
};

// Why the Save As dialog is up: for the workbook's first name, or for another one after the user
// declined to overwrite the existing file initialName.
enum class SaveAsAsk { FirstName, AfterDeclinedOverwrite };

// Everything the conversion asks of a user interface. The pipeline reaches a user only
// through this port; the desktop window, the command line and the scripted test double
// implement it. Texts are UTF-8.
class Frontend {
public:
    virtual ~Frontend() = default;

    // Status line ("Ready" initially).
    virtual void SetStatusText(std::string_view text) = 0;
    // Progress bar and the percentage label beside it.
    virtual void SetProgressRange(int minimum, int maximum) = 0;
    virtual int ProgressMaximum() const = 0;
    virtual void SetProgressValue(int value) = 0;
    virtual void SetPercentText(std::string_view text) = 0;

    // A modal box with a single OK button; returns when the user has closed it.
    virtual void ShowMessage(std::string_view text, std::string_view title, MessageIcon icon) = 0;
    // The failure box of a file; returns when the user has closed it. The default shows box.Text() as
    // a ShowMessage titled kErrorBoxTitle with the critical icon.
    virtual void ShowFailure(const FailureBox& box);
    // A modal Yes/No question; true for Yes.
    virtual bool AskYesNo(std::string_view text, std::string_view title) = 0;

    // File dialogs. Filters use the "description,pattern,description,pattern" form;
    // filterIndex counts the pairs from 1. Each returns the chosen full path, "" on cancel.
    // initialDir: the folder the open dialog starts in; "" lets the platform choose.
    virtual std::string GetOpenFilename(std::string_view filter, int filterIndex, std::string_view title,
                                        std::string_view initialDir) = 0;
    // initialName may be a full path (the dialog starts in its folder) or "". When the user types a
    // name without an extension, the returned name carries the selected filter's extension.
    virtual std::string GetSaveAsFilename(std::string_view initialName, std::string_view filter, int filterIndex,
                                          std::string_view title, SaveAsAsk ask) = 0;
    // Folder browser; "" on cancel.
    virtual std::string BrowseForFolder() = 0;

    // The main window is hidden around the open dialog, the folder browser and the Options dialog.
    virtual void HideMainWindow() = 0;
    virtual void ShowMainWindow() = 0;
    // Disabling removes every way to start, edit the list or open a dialog, including drops.
    virtual void SetMainControlsEnabled(bool enabled) = 0;
    // The file list of the run state changed (entries added, removed or cleared).
    virtual void FileListChanged() = 0;

    // After a run whose list held one file or none: show the finished workbook to the user.
    virtual void ShowFinishedWorkbook(const std::string& path) = 0;
    // Returns after the given time, processing pending window events meanwhile.
    virtual void WaitWithEvents(double seconds) = 0;

    // The batch stops without any box or dialog saying why: reason says it, for the front end to
    // show beside the status texts. It is no status text: it is not logged and takes no progress
    // step. The default shows nothing.
    virtual void ExplainQuietStop(std::string_view /*reason*/) {}
    // The file source gets no workbook, without any box or dialog: its workbook (a path) was
    // written from otherSource earlier in this run and is not replaced. The default explains it
    // as a quiet stop, naming the files without their folders: "Skipped NAME: WORKBOOK was written
    // from OTHER in this run".
    virtual void ExplainWrittenInRun(std::string_view source, std::string_view workbook, std::string_view otherSource);
};

} // namespace vantrel
