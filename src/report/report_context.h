#pragma once

#include "report/raw_data_layout.h"
#include "report/screen_record.h"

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
};

} // namespace vantrel
