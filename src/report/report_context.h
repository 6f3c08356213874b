#pragma once

#include "report/raw_data_layout.h"
#include "report/screen_record.h"

#include <array>
#include <cstdint>

namespace vantrel {

class SourceReader;
class StagePort;
struct AppSettings;

namespace excel {
class Application;
class Workbook;
} // namespace excel

// What the report and chart stages of one file's conversion work on. The pipeline builds one
// per file once the output workbook exists; the references outlive it.
struct ReportContext {
    excel::Application& excel;  // the run's shared application: alerts, status bar, visibility
    excel::Workbook& workbook;  // the output workbook being built
    const SourceReader& reader; // the loaded source
    const AppSettings& settings;
    ScreenRecords& screens; // how each screen is shown, owned by the file's conversion
    StagePort& port;        // status texts, warning boxes, the file name, the error detail

    // The chart object number on "Report" of each screen's chart (1-based in creation order),
    // 0 for a screen without a chart. Screens without traces get no chart, so a screen's chart
    // is found here, never by its screen number.
    std::array<int, 3> chartOfScreen{};
    // How many rows of the screen's value block its series skip at the start (the log-axis floor
    // moves their first row to the screen record's floorRow); 0 when they start at the first point.
    std::array<int, 3> seriesRowOffset{};
};

} // namespace vantrel
