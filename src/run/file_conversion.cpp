#include "run/file_conversion.h"

#include "charts/chart_format.h"
#include "charts/chart_markers.h"
#include "charts/graph_sheets.h"
#include "charts/trace_series.h"
#include "common/byte_sink.h"
#include "common/parse_number.h"
#include "common/platform_file.h"
#include "excel/application.h"
#include "excel/workbook.h"
#include "report/configuration_block.h"
#include "report/general_info_block.h"
#include "report/marker_lists.h"
#include "report/raw_data_columns.h"
#include "report/raw_data_layout.h"
#include "report/result_sheets.h"
#include "run/output_path.h"
#include "run/path_text.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace vantrel {

namespace {

constexpr std::string_view kFailureHeading = "Error occurred.\rExit from the application\r\r";
constexpr std::string_view kReadyText = "Ready";
constexpr std::string_view kOldExcelText = "Your Excel version is ";

// The oldest engine version that can build the report.
constexpr std::int16_t kOldestExcelVersion = 9;

// Raised by a stage whose status is not 0. It is not a std::exception, so it reaches the failure
// path whatever DebugMode says. cause: the line the message ends with, "" for none.
struct StageFailure {
    std::string cause;
};

// The line the failure message gains when an earlier workbook was to be replaced: the failed file
// never touched it.
std::string KeptLine(std::string_view outputFile) {
    return "The earlier workbook was kept: " + std::string(outputFile);
}

std::string ScreenText(std::string_view text, std::int32_t s) {
    return std::string(text) + std::to_string(s + 1);
}

} // namespace

std::string FailureMessage(std::string_view errorDetail, std::string_view cause) {
    std::string message = std::string(kFailureHeading) + std::string(errorDetail);
    if (!cause.empty()) {
        // Without a detail the cause takes its place, so that one blank line always separates the
        // heading from what went wrong.
        if (!errorDetail.empty()) {
            message += '\r';
        }
        message += cause;
    }
    return message;
}

void ShowFailure(StatusChannel& status, const FailureBox& box) {
    status.ShowStatus(box.StatusText());
    status.ShowFailure(box);
    status.ShowStatus(kReadyText);
}

FileConversion::FileConversion(const ConversionEnvironment& environment)
    : m_env(environment), m_port(environment.run, environment.status, environment.frontend) {}

FileConversion::~FileConversion() {
    // A workbook left open for the user lets go of its folder: on Windows a folder held cannot be
    // moved or removed.
    if (m_context) {
        m_context->workbook.WriteIn(nullptr);
    }
}

RunOutcome FileConversion::Convert() {
    // Read once: the trapping is decided when the file starts.
    const bool trapped = m_env.settings.DebugMode == 0;
    std::string cause;
    try {
        // The scope ends before the failure path, so its own status texts cannot fail again.
        const auto scope = m_env.status.EnterConversion();
        return RunStages();
    } catch (const RunStopped&) {
        Discard();
        throw;
    } catch (const StageFailure& failure) {
        cause = failure.cause;
    } catch (const std::exception& error) {
        if (!trapped) {
            throw;
        }
        cause = error.what();
    } catch (...) {
        if (!trapped) {
            throw;
        }
    }
    FailurePath(cause);
    return RunOutcome::Failed;
}

void FileConversion::Require(std::int32_t status) {
    if (status != 0) {
        throw StageFailure{};
    }
}

void FileConversion::RequireReader(std::int16_t status) {
    if (status != 0) {
        m_env.run.ErrorDetail = m_reader.ErrorDetail();
        // A source that could not be read at all says why, whichever kind it is, and so does a
        // number the reader could not take.
        throw StageFailure{m_reader.FailureCause()};
    }
}

RunOutcome FileConversion::RunStages() {
    StatusChannel& status = m_env.status;
    RunState& run = m_env.run;
    const AppSettings& settings = m_env.settings;

    // The first use of the engine starts its application.
    m_env.excel.Application().SetDisplayAlerts(false);
    // The reader and the screen records are new for this file, so no earlier file's units can leak
    // into this one.
    m_reader.InitUnitTables();
    m_workbookCreated = false;
    run.ErrorDetail.clear();
    // Known before the first stage that can fail: a listed file is named even when its first status
    // text cannot be logged.
    if (run.CurrentIndex >= 0 && run.CurrentIndex < run.FileCount) {
        m_sourceFile = run.FileList[static_cast<std::size_t>(run.CurrentIndex)].path;
    }

    status.ShowStatus("Analyzing the source file");
    const std::string source = GetSourcePath(run, m_env.frontend, m_env.dialogInitialDir);
    if (source.empty()) {
        return RunOutcome::Cancelled;
    }
    m_sourceFile = source;
    RequireReader(m_reader.LoadSource(source));

    status.ShowStatus("Reading general file information");
    RequireReader(m_reader.ReadGeneralInfo(m_info, m_counts));

    status.ShowStatus("Check excel version");
    CheckExcelVersion();
    const std::int16_t version = run.ExcelVersion;

    excel::Application& application = m_env.excel.Application();
    excel::Workbook& workbook = application.Workbooks().Add();
    run.OutputWorkbook = &workbook;
    m_workbookCreated = true;
    m_context.reset(new ReportContext{application, workbook, m_reader, settings, m_screens, m_port});
    ReportContext& context = *m_context;

    status.ShowStatus("Get output Data address");
    const OutputPathChoice output = GetOutputPath(
        m_info.sourcePath, version, run, settings, m_env.frontend, status, m_env.dialogInitialDir,
        [this](const std::string& target) {
            const std::filesystem::path replaced = ReplacementTarget(PathFromUtf8(target));
            try {
                HoldOutputFolder(replaced);
            } catch (const std::system_error& e) {
                throw std::runtime_error("cannot replace the workbook \"" + target + "\": " + e.code().message());
            }
            if (m_env.replaceExisting) {
                m_env.replaceExisting(replaced, m_folder);
            }
            m_replacesExisting = true;
        },
        m_env.writtenInRun);
    if (output.path.empty()) {
        // The added workbook stays open in the application, unsaved.
        return output.cannotBeSaved ? RunOutcome::NotSaved : RunOutcome::Cancelled;
    }
    m_outputFile = output.path + "." + std::string(OutputExtension(version));
    CreateMirroredFolder();
    if (!m_folder) {
        try {
            HoldOutputFolder(ReplacementTarget(PathFromUtf8(m_outputFile)));
        } catch (const std::system_error&) {
            // No folder to hold: the first save fails, saying why.
        }
    }

    status.ShowStatus("Creating the output workbook");
    if (!m_replacesExisting && m_env.scratch != nullptr) {
        // Registered before it exists: the first save may be cut short by a hard stop anywhere.
        m_firstSaveEntry = m_env.scratch->Add(ReplacementTarget(PathFromUtf8(m_outputFile)));
    }
    CreateResultSheets(context, m_outputFile, m_replacesExisting ? FirstSave::WhenComplete : FirstSave::Now);
    m_wroteOutputFile = !m_replacesExisting;

    status.ShowStatus("Saving general information to the workbook");
    WriteGeneralInfoBlock(context, m_info, "Report", "Measurement Report");
    WriteGeneralInfoBlock(context, m_info, "Raw Data", "Configuration and Traces");

    status.ShowStatus("Analyzing screen data");
    for (std::int32_t s = 0; s < m_counts.screenCount; ++s) {
        ConvertScreen(s);
    }

    if (version < kFirstXlsxVersion && settings.CreateGraphSheets != 0) {
        status.ShowStatus("Copying graphs to separate sheets");
        CopyGraphsToSheets(context, m_counts, m_markers);
    }

    workbook.Worksheets("Report").Activate();
    status.ShowStatus("Saving All");
    // One rename puts the complete workbook in place, over an earlier one at once.
    workbook.Save();
    m_wroteOutputFile = true;
    m_replacesExisting = false;

    const bool quit = run.FileCount >= 2;
    if (quit) {
        QuitExcel();
    } else {
        m_env.excel.Application().SetDisplayAlerts(true);
        // With one listed file (or one chosen in the open dialog) the user gets to see the result.
        m_env.frontend.ShowFinishedWorkbook(m_outputFile);
    }
    return RunOutcome::Converted;
}

void FileConversion::CreateMirroredFolder() {
    const RunState& run = m_env.run;
    if (run.FileCount < 1) {
        return;
    }
    const std::string& subfolder = run.FileList.at(static_cast<std::size_t>(run.CurrentIndex)).outputSubfolder;
    const std::string dir = AutoSaveDirectory(run.RunOutputDir, m_env.settings, subfolder);
    // Only below the output directory: one that is missing fails the save, as it always did.
    std::error_code error;
    if (!subfolder.empty() && !dir.empty() && std::filesystem::is_directory(PathFromUtf8(run.RunOutputDir), error)) {
        m_createdFolder = CreateMissingFolders(dir);
    }
}

void FileConversion::CheckExcelVersion() {
    m_versionApplication = m_env.excel.NewApplication();
    const std::int16_t major = RoundToInt16(ParseNumber(m_versionApplication->Version()));
    if (major < kOldestExcelVersion) {
        m_env.status.ShowError(std::string(kOldExcelText) + std::to_string(major));
        throw StageFailure{};
    }
    m_env.run.ExcelVersion = major;
}

void FileConversion::ConvertScreen(std::int32_t s) {
    StatusChannel& status = m_env.status;
    ReportContext& context = *m_context;
    excel::Workbook& workbook = context.workbook;

    status.ShowStatus(ScreenText("Retrieving information about screen ", s));
    Require(m_reader.ReadScreenConfig(s, m_config));
    // The screen is one of the reader's from here on, so it has its record.
    ScreenRecord& screen = m_screens[s];
    screen = StartScreenRecord(m_config);

    status.ShowStatus("retrieving marker information");
    // A marker that cannot be read throws.
    m_reader.ReadMarkers(m_markers, s, screen.markerSummary);

    status.ShowStatus(ScreenText("Saving configuration information for screen ", s));
    workbook.Worksheets("Report").Activate();
    Require(WriteConfigurationBlock(context, s, m_config));
    workbook.Worksheets("Raw Data").Activate();
    Require(WriteConfigurationBlock(context, s, m_config));

    DecideXAxis(screen, m_reader, s, m_env.settings, m_env.run.ExcelVersion);

    status.ShowStatus(ScreenText("Analyzing traces for screen ", s));
    m_trace.traceCount = m_reader.CountTraces(s);
    screen.traceCount = m_trace.traceCount;

    if (m_trace.traceCount > 0) {
        status.ShowStatus(ScreenText("Processing X axis data for screen ", s));
        m_reader.ComputeXValues(s, m_trace);
        WriteRawDataXBlock(context, s, m_trace, m_counts.pointsPerTrace);

        const std::int16_t firstRow = layout::FirstPointRow(s, m_counts.pointsPerTrace);
        const std::int16_t lastRow = layout::SeriesLastRow(s, m_counts.pointsPerTrace);
        excel::Range xRange = PrepareScreenChart(context, s, firstRow, lastRow);

        for (std::int32_t t = 0; t < m_trace.traceCount; ++t) {
            status.ShowStatus("Processing Y axis data for trace " + std::string(TraceLetter(t)));
            m_reader.ReadTraceLevels(s, t, m_trace);
            workbook.Worksheets("Raw Data").Activate();
            WriteRawDataTraceBlock(context, s, t, m_trace, m_counts.pointsPerTrace);
            AddTraceSeries(context, m_config, t, xRange, firstRow, lastRow, s);
        }
        FormatScreenChart(context, m_config, m_counts, m_trace.tableUnit, s, m_trace.traceCount);
    }

    status.ShowStatus("Saving Marker information");
    WriteMarkersDetails(context, screen.markerSummary, m_markers, s);
    status.ShowStatus("Displaying markers on the graph");
    DrawScreenMarkers(context, screen.markerSummary, m_markers, m_counts, s);
}

void FileConversion::FailurePath(std::string_view cause) {
    StatusChannel& status = m_env.status;
    ShowFailure(status, FailureBox{FailureMessage(m_env.run.ErrorDetail, cause), m_sourceFile,
                                   m_replacesExisting ? KeptLine(m_outputFile) : std::string()});
    if (!m_workbookCreated) {
        return;
    }
    if (m_env.run.OutputWorkbook != nullptr && !m_replacesExisting) {
        // The partly built workbook stays under the output name chosen for it, where it replaces
        // nothing: an earlier workbook of that name is worth more than a broken new one. A workbook
        // that never got that far (no output path yet, or its first save failed) has nothing to
        // save to, and a save that fails now leaves the last saved file as it was; the message has
        // been shown.
        try {
            m_env.run.OutputWorkbook->Save();
            m_wroteOutputFile = true;
        } catch (const std::exception&) {
        } catch (const RunStopped&) {
            // A stop meanwhile gives the file up as at any other stage.
            Discard();
            throw;
        }
    }
    QuitExcel();
}

void FileConversion::Discard() {
    if (m_wroteOutputFile) {
        // Only the workbook this file began goes: over an earlier one nothing was written yet. It
        // goes from the folder it was saved in, which may have moved since: a file of its name at
        // the old path now is another one.
        if (m_folder) {
            m_folder->Remove(m_outputName);
        } else {
            std::error_code ignored;
            std::filesystem::remove(ReplacementTarget(PathFromUtf8(m_outputFile)), ignored);
        }
        m_wroteOutputFile = false;
    }
    m_firstSaveEntry.Release();
    QuitExcel();
    // Let go of the folder, so that the folders made for the workbook can go (on Windows one held
    // cannot be removed).
    m_folder.reset();
}

void FileConversion::HoldOutputFolder(const std::filesystem::path& file) {
    m_folder = std::make_shared<const platform::FolderHandle>(file.has_parent_path() ? file.parent_path() : ".");
    m_outputName = file.filename();
    m_context->workbook.WriteIn(m_folder);
}

void FileConversion::QuitExcel() {
    m_context.reset();
    m_env.run.OutputWorkbook = nullptr;
    if (m_env.excel.IsRunning()) {
        m_env.excel.Application().Quit();
    }
    m_versionApplication.reset();
}

} // namespace vantrel
