#pragma once

#include "run/frontend.h"
#include "run/run_state.h"
#include "run/status.h"
#include "run/written_workbooks.h"
#include "settings/app_settings.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace vantrel {

// The directory the file dialogs start in: the user's home directory (USERPROFILE on Windows, HOME
// elsewhere), "" when the environment names none.
std::string DialogInitialDir();

// The first workbook version that writes ".xlsx"; older ones write ".xls" and have chart sheets.
inline constexpr std::int16_t kFirstXlsxVersion = 12;

// "xls" for a workbook version below kFirstXlsxVersion, "xlsx" otherwise.
std::string_view OutputExtension(std::int16_t excelVersion);

// The name a workbook of sourcePath takes, without folder and extension: the source's file name up
// to its first period ("run" for "/meas/run.old.xml"); "" when the file name has no period or
// starts with it (".xml").
std::string_view WorkbookBaseName(std::string_view sourcePath);

// dir, one separator, WorkbookBaseName, ".", then OutputExtension(version): "/meas/run.old.xml" in
// "/out" gives "/out/run.xlsx" (version 12 or later). "" when there is no base name. An empty dir
// gives the bare name.
std::string DefaultOutputPath(std::string_view sourcePath, std::string_view dir, std::int16_t excelVersion);

// The workbook a conversion of sourcePath saves when nobody picks a name: DefaultOutputPath in
// autoSaveDir (AutoSaveDirectory) when that is set, otherwise beside the source, where the command
// line's Save As puts it. "" when the source's name gives no workbook name.
std::string ExpectedWorkbook(std::string_view sourcePath, std::string_view autoSaveDir, std::int16_t excelVersion);

// Throws (with the reason, naming target) when the folder of the file a save of target replaces
// (ReplacementTarget: through symbolic links) takes no new file, so that a save could not replace
// target.
void CheckReplaceable(const std::string& target);

// Creates folder and the folders above it that are missing. Returns the topmost one it created
// ("" when folder was there); raises std::filesystem::filesystem_error when one cannot be made.
std::string CreateMissingFolders(std::string_view folder);

// Removes folder and the folders above it up to and with topmost (as CreateMissingFolders
// returned it), each only while it is empty.
void RemoveEmptyFolders(std::string_view folder, std::string_view topmost);

// Why a run cannot save its workbooks into dir without asking, as one sentence: "It does not
// exist.", "It is not a directory.", "It can't be examined: REASON." or "It can't be written:
// REASON." (a new file is created there and removed again, as a save would create one); "" when it
// can. REASON is the system's.
std::string OutputDirProblem(std::string_view dir);

// The title of the question whether the existing target is overwritten.
std::string OverwriteQuestionTitle(std::string_view target);

// The folder a workbook is saved in without a dialog: the run's output directory followed by
// subfolder (FileEntry::outputSubfolder), when AutoSaveToDir is on and runOutputDir is set;
// otherwise "" (the Save As dialog asks).
std::string AutoSaveDirectory(std::string_view runOutputDir, const AppSettings& settings, std::string_view subfolder);

// The source file of the current conversion: FileList[CurrentIndex].path when files are listed;
// with an empty list the path chosen in the open dialog (main window hidden meanwhile), "" on cancel.
std::string GetSourcePath(const RunState& state, Frontend& frontend, std::string_view dialogInitialDir);

// What GetOutputPath found: the target without its extension (the saver appends "." +
// OutputExtension), or "" for none.
struct OutputPathChoice {
    std::string path;
    // No path because the target cannot be used: the box "Can't be saved." has said why.
    bool cannotBeSaved = false;
};

// Where the workbook for sourcePath goes. With AutoSaveToDir on and RunOutputDir set, the default
// path in AutoSaveDirectory (for the listed file, in its outputSubfolder, which need not exist
// yet), without a dialog; otherwise the Save As dialog, offered the default path in
// dialogInitialDir. The target is the chosen name with "." + OutputExtension appended unless it
// already ends so (in any case). An existing target is confirmed ("Do you want to overwrite this
// file", title OverwriteQuestionTitle(target)) when WarnOverwrite is 1; a No returns to the Save As
// dialog (SaveAsAsk::AfterDeclinedOverwrite) starting from the declined target. An agreed target
// is not touched: it stays until the complete new workbook is renamed over it.
// Returns the target, or no path when the user cancelled, the default name is empty in auto-save,
// or anything failed; a failure (a target that cannot be examined or replaced, a dialog that
// throws) shows the error box "Can't be saved." with its cause on a line of its own (CR cause)
// and sets cannotBeSaved. replaceExisting, when given, is told of the agreed existing target once
// CheckReplaceable has passed, and may raise as well when the target cannot be replaced.
// writtenInRun, when given: a target that an earlier file of the run wrote from another source is
// never replaced, whatever the settings or an answer would say. Before any question,
// Frontend::ExplainWrittenInRun says why, and there is no path.
OutputPathChoice GetOutputPath(std::string_view sourcePath, std::int16_t excelVersion, const RunState& state,
                               const AppSettings& settings, Frontend& frontend, StatusChannel& status,
                               std::string_view dialogInitialDir,
                               const std::function<void(const std::string& target)>& replaceExisting = {},
                               const WrittenWorkbooks* writtenInRun = nullptr);

// The folder browser; "" on cancel.
std::string BrowseForFolder(Frontend& frontend);

// The "Browse..." command: the folder browser between hiding and showing the main window; a chosen
// folder becomes OutputDir with AutoSaveToDir 1. Returns whether a folder was chosen.
bool BrowseForOutputDir(AppSettings& settings, Frontend& frontend);

} // namespace vantrel
