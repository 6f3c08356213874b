#pragma once

#include "common/scratch_files.h"
#include "reader/records.h"
#include "reader/source_reader.h"
#include "report/report_context.h"
#include "report/screen_record.h"
#include "run/frontend.h"
#include "run/run_stage_port.h"
#include "run/run_state.h"
#include "run/status.h"
#include "run/written_workbooks.h"
#include "settings/app_settings.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vantrel {

namespace excel {
class Application;
class ExcelSession;
} // namespace excel

namespace platform {
class FolderHandle;
}

// How a run, or one file of it, ended.
enum class RunOutcome {
    Converted, // the file (for a run: every listed file) was converted
    Cancelled, // no source or no output path was chosen: the batch stops quietly, the list stays
    Failed,    // the failure path ran: the front end ends the program (exit status 1), unless its batch
               // goes on with the next file (BatchMode::ContinueWithNextFile)
    NotSaved,  // the output path could not be used, and the box "Can't be saved." said why: the batch
               // stops as after Cancelled (the list stays), but the file counts as failed
};

// The records one file's conversion works on. They belong to the run and outlive the conversion.
// Nothing else is shared: a conversion given its own records (its own engine session, settings
// copy, run record and status channel) runs beside another one on a second thread.
struct ConversionEnvironment {
    excel::ExcelSession& excel;
    const AppSettings& settings; // never changed by a conversion
    RunState& run;               // CurrentIndex chooses the source; ErrorDetail, ExcelVersion, OutputWorkbook are set
    StatusChannel& status;
    Frontend& frontend;
    std::string_view dialogInitialDir; // where the open dialog starts and the Save As name points
    // Told of an existing workbook the output path is to replace, before the conversion goes on
    // (it stays in place until the complete new workbook is renamed over it): the file replaced
    // (through symbolic links) and its folder, which every save of the conversion goes through
    // (see FileConversion::OutputFolder). A batch on worker threads keeps a second name of it
    // there, to bring it back if the file is discarded; raises when it cannot. Empty: nobody is
    // told.
    std::function<void(const std::filesystem::path& replaced,
                       const std::shared_ptr<const platform::FolderHandle>& folder)>
        replaceExisting = {};
    // The workbooks the run has written so far: one written from another source is never replaced
    // (GetOutputPath). Null: none is protected.
    const WrittenWorkbooks* writtenInRun = nullptr;
    // Where the workbook a conversion saves first (before it is complete) is registered, so that
    // a hard stop of the program removes it. Null: nowhere.
    ScratchFiles* scratch = nullptr;
};

// The failure message: "Error occurred." CR "Exit from the application" CR CR errorDetail. When an
// unexpected failure (an exception) caused it, its description follows on a line of its own (CR
// cause), so that the user learns, for example, which folder could not be written; without a detail
// the cause stands in its place, one blank line below the heading as a detail would.
std::string FailureMessage(std::string_view errorDetail, std::string_view cause);

// What the failure path shows of a file's failure: the status text, the error box, then "Ready".
void ShowFailure(StatusChannel& status, const FailureBox& box);

// The conversion of the source file FileList[CurrentIndex] (or, with an empty list, of the file
// chosen in the open dialog) into one workbook, stage by stage, each stage announced on the
// status channel. It owns every per-file record: a fresh reader, the general information and
// counts, the screen configuration, the per-screen records, the marker table, the trace buffers and
// the report context. Use one object per file (it is large: allocate it on the heap).
class FileConversion {
public:
    explicit FileConversion(const ConversionEnvironment& environment);
    FileConversion(const FileConversion&) = delete;
    FileConversion& operator=(const FileConversion&) = delete;
    ~FileConversion();

    // Runs the stages. Converted: the workbook is saved (with two or more listed files the engine
    // application is quit afterwards; otherwise the front end is asked to show the workbook).
    // Cancelled: the open or Save As dialog gave no path (a workbook already added stays open).
    // NotSaved: the output path could not be used ("Can't be saved." with its cause was shown).
    // Failed: a stage reported a nonzero status, the engine was older than version 9, or (with
    // DebugMode 0) anything threw; the failure path has shown its message (the box also names the
    // source file, see FailureBox), shown "Ready", saved a workbook already begun under its output
    // name and quit the engine application.
    // An existing workbook that the output path is to replace is written only once, by the last
    // save of the complete workbook, in one rename: a failure before leaves it as it was, the
    // partly built workbook is not saved, and the failure message ends with a line that says the
    // earlier workbook was kept.
    // With DebugMode nonzero an exception is not trapped: it leaves this call unhandled.
    // A stop (RunStopped, from a status text or a save, the failure path's included) discards the
    // file whatever DebugMode says: the workbook it saved first is removed, an earlier one it was
    // to replace stays as it was, no further message is shown, the engine application is quit,
    // and RunStopped leaves this call.
    RunOutcome Convert();

    // The source file once it is known (listed or chosen), else "".
    const std::string& SourceFile() const { return m_sourceFile; }
    // The workbook file (with its extension) once the output path is known, else "".
    const std::string& OutputFile() const { return m_outputFile; }
    // Whether this conversion wrote OutputFile() (completely or as a partly built workbook).
    bool WroteOutputFile() const { return m_wroteOutputFile; }
    // The topmost folder this conversion created for its workbook (a mirrored subfolder of the
    // output directory, FileEntry::outputSubfolder), "" when it created none.
    const std::string& CreatedFolder() const { return m_createdFolder; }
    // The registration of the workbook this conversion saved first (see ConversionEnvironment::
    // scratch), for a batch that keeps it until the file is completed; unregistered when there is
    // none. Without it, the registration ends with this object.
    ScratchFiles::Entry TakeFirstSaveEntry() { return std::move(m_firstSaveEntry); }
    // The folder of the workbook's file (OutputFile() through symbolic links), held from the moment
    // the output path was chosen, and the file's name in it: every save is made there, and fails
    // once that folder has moved, so that what was saved can be removed or renamed through it,
    // wherever it went. Null until then, after a stop (the file is discarded), or when the folder
    // could not be opened (the save then fails by itself).
    const std::shared_ptr<const platform::FolderHandle>& OutputFolder() const { return m_folder; }
    const std::filesystem::path& OutputName() const { return m_outputName; }

private:
    RunOutcome RunStages();
    void ConvertScreen(std::int32_t s);
    void CheckExcelVersion();
    // The listed file's mirrored subfolder of the output directory, created when missing.
    void CreateMirroredFolder();
    // A nonzero stage status ends the stages for the failure path.
    static void Require(std::int32_t status);
    // The same for the reader's load and general-information stages, which leave their explanation
    // in the reader.
    void RequireReader(std::int16_t status);
    void FailurePath(std::string_view cause);
    // The end of a file given up at a stop: what it wrote goes, the engine application is quit.
    void Discard();
    // Quit the engine application and let go of the workbook and the version-check application.
    void QuitExcel();
    // Holds the folder the workbook's file is in (OutputFolder) and has the workbook save there.
    void HoldOutputFolder(const std::filesystem::path& file);

    ConversionEnvironment m_env;
    SourceReader m_reader;
    GeneralInfo m_info;
    FileCounts m_counts;
    ScreenConfig m_config;
    ScreenRecords m_screens;
    MarkerTable m_markers;
    TraceData m_trace;
    RunStagePort m_port;
    std::unique_ptr<excel::Application> m_versionApplication;
    std::unique_ptr<ReportContext> m_context; // exists from the added workbook on
    bool m_workbookCreated = false;
    bool m_replacesExisting = false; // an earlier workbook waits at m_outputFile for the complete one
    bool m_wroteOutputFile = false;
    std::string m_sourceFile;
    std::string m_outputFile;
    std::string m_createdFolder;
    ScratchFiles::Entry m_firstSaveEntry;
    std::shared_ptr<const platform::FolderHandle> m_folder;
    std::filesystem::path m_outputName;
};

} // namespace vantrel
