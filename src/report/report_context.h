#pragma once

#include <array>
#include <cstdint>

namespace vantrel {

// Screen s's configuration table starts at row 17 * s + 9 of "Report" and "Raw Data"; on "Report"
// the screen's chart and marker list stand beside it, and its marker list on "Markers Details"
// keeps the same 17 rows per screen.
inline constexpr std::int32_t kRowsPerScreen = 17;
inline constexpr std::int32_t kFirstScreenRow = 9;

class Frontend;
class SourceReader;
class StatusChannel;
struct AppSettings;
struct RunState;

namespace excel {
class Application;
class Workbook;
} // namespace excel

// What the report and chart stages of one file's conversion work on. The pipeline builds one
// per file once the output workbook exists; the references outlive it.
struct ReportContext {
    excel::Application& excel; // the run's shared application: alerts, status bar, visibility
    excel::Workbook& workbook; // the output workbook being built
    SourceReader& reader;      // the loaded source and its per-screen tables
    AppSettings& settings;     // XAxisLinearOverride is set and cleared per screen during a run
    RunState& run;             // ErrorDetail, ExcelVersion, the file list entry being converted
    StatusChannel& status;     // status texts of the chart stages
    Frontend& frontend;        // the warning boxes of the marker drawing

    // The "Raw Data" row of the first point at or above the logarithmic-axis floor; set while the
    // X columns are written, read when the series are added.
    std::int16_t logAxisFirstRow = 1;
    // The chart object number on "Report" of each screen's chart (1-based in creation order),
    // 0 for a screen without a chart. Screens without traces get no chart, so a screen's chart
    // is found here, never by its screen number.
    std::array<int, 3> chartOfScreen{};
    // How many rows of the screen's value block its series skip at the start (the log-axis floor
    // moves their first row from FirstRow to logAxisFirstRow); 0 when they start at FirstRow.
    std::array<int, 3> seriesRowOffset{};
};

} // namespace vantrel
