#pragma once

#include "excel/application.h"
#include "run/clock.h"
#include "run/file_conversion.h"
#include "run/frontend.h"
#include "run/run_control.h"
#include "run/run_state.h"
#include "run/status.h"
#include "settings/app_settings.h"

#include <filesystem>
#include <locale>
#include <memory>
#include <string>

namespace vantrel {

// The major version the workbook engine reports (it writes the 2007+ format).
inline constexpr int kEngineMajorVersion = 16;

// What a front end gives its conversion run.
struct RunSetup {
    // Home of "Data.ini" and "Log.txt": ProgramDirectory() in the programs, a temporary one in tests.
    std::filesystem::path programDir;
    // Where the open dialog starts and the Save As dialog's default name points (DialogInitialDir()).
    std::string dialogInitialDir;
    // The version the engine application reports; tests give older ones.
    int engineVersion = kEngineMajorVersion;
    // The clock of the log lines; null: the system clock.
    const Clock* clock = nullptr;
    // The locale of the log's date and time.
    std::locale logLocale = UserLocale();
};

// The conversion run of one front end: it owns the run's records (the run state with the file
// list, the settings, the engine session and the status channel) and drives the batch. The front
// end owns this object for the life of the program and keeps the Frontend alive as long. The
// constructor only stores the Frontend reference, so a Frontend that needs Settings() may be
// constructed after this object.
//
// The status channel's spreadsheet status bar is the session application's StatusBar (the first
// status text starts the application).
class ConversionRun {
public:
    ConversionRun(Frontend& frontend, RunSetup setup);
    ConversionRun(const ConversionRun&) = delete;
    ConversionRun& operator=(const ConversionRun&) = delete;
    ~ConversionRun();

    RunState& State() { return m_state; }
    AppSettings& Settings() { return m_settings; }
    StatusChannel& Status() { return m_status; }
    excel::ExcelSession& Excel() { return m_excel; }
    Frontend& UserInterface() { return m_frontend; }
    const std::filesystem::path& ProgramDir() const { return m_programDir; }
    const std::string& DialogInitialDir() const { return m_dialogInitialDir; }

    // Start-up, before the file list is filled: every setting to its default, then "Data.ini" of the
    // program directory read (a missing directory shows the error box "Can not find Directory."; a
    // missing or damaged file is silent), the run values reset (empty list, no error detail) and
    // RunOutputDir := OutputDir.
    void LoadStartupSettings();
    // The same with the settings read from file instead (it is never written). false when file
    // cannot be read: the settings then hold their defaults.
    bool LoadStartupSettings(const std::filesystem::path& file);

    // The Start command: controls disabled, ResetRunState, the window's output choice captured,
    // RunBatch, then FinishRun unless the failure path ran. On Failed the front end ends the
    // program (exit status 1) without enabling the controls again.
    RunOutcome StartConversion(const OutputChoice& choice);

    // The run at start-up for the files the command line listed: ResetRunState; when files are
    // listed, controls disabled, RunBatch and FinishRun (not after Failed). RunOutputDir is the
    // one set at start-up. With nothing listed: Converted and nothing else happens. The caller
    // empties the list afterwards (ClearFileList) unless the outcome is Failed.
    RunOutcome RunCommandLineFiles();

    // CurrentIndex and ProgressCount 0, bar range 0 to FileCount x 50 (50 for none), percentage
    // label cleared. The reader tables a run starts with (source kind, display scales) need no
    // reset here: every file's conversion takes a fresh reader that starts with them.
    void ResetRunState();

    // Converts the listed files in order (with an empty list, the one chosen in the open dialog).
    // After each converted file the bar lands on CurrentIndex x 50; after the last one the list is
    // emptied. Stops at the first file that is Cancelled (list kept) or Failed.
    RunOutcome RunBatch();

    // One file, FileList[CurrentIndex], in a FileConversion of its own (see file_conversion.h).
    RunOutcome ConvertSourceFile();

private:
    ConversionEnvironment Environment();

    Frontend& m_frontend;
    std::filesystem::path m_programDir;
    std::string m_dialogInitialDir;
    std::unique_ptr<Clock> m_ownClock;
    RunState m_state;
    AppSettings m_settings;
    StatusChannel m_status;
    excel::ExcelSession m_excel;
};

} // namespace vantrel
