// Filling "Raw Data" for the largest report: three screens of 1001 points, each with its X
// block and five trace blocks (18 range assignments, 36,036 numbers), on a fresh workbook.
#include "excel/application.h"
#include "excel/workbook.h"
#include "reader/source_reader.h"
#include "report/configuration_block.h"
#include "report/raw_data_columns.h"
#include "report/screen_record.h"
#include "run/run_stage_port.h"
#include "run/run_state.h"
#include "run/silent_frontend.h"
#include "run/status.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <locale>
#include <string>

namespace {

using namespace vantrel;

// The XML gives screen settings and a point count but no trace data. That is enough for the
// reader's general information and configurations; BM_RawDataBlocks makes up the levels itself.
std::string ThreeScreenSource() {
    std::string x = "<?xml version=\"1.0\"?>\n<AnalyserData Model=\"TQ5620\" Year=\"2009\" Month=\"7\" Day=\"3\">\n"
                    "<Parameter Id=\"NBCTXT\" Value=\"3\"/><Parameter Id=\"TP\" Value=\"1001\"/>\n";
    for (int s = 0; s < 3; ++s)
        x += "<Context Nb=\"" + std::to_string(s) +
             "\"><Parameter Id=\"SP\" Value=\"40000000\"/><Parameter Id=\"FA\" Value=\"2422000000\"/>"
             "<Parameter Id=\"FB\" Value=\"2462000000\"/><Parameter Id=\"SW\" Value=\"20000\"/>"
             "<Parameter Id=\"AUNITS\" Value=\"dBm\"/><Parameter Id=\"DD\" Value=\"10\"/>"
             "<Parameter Id=\"VS\" Value=\"LOG\"/></Context>\n";
    return x + "</AnalyserData>\n";
}

void BM_RawDataBlocks(benchmark::State& state) {
    SilentFrontend frontend;
    RunState run;
    AppSettings settings;
    SystemClock clock;
    StatusChannel status(frontend, run, settings, std::filesystem::temp_directory_path(), clock,
                         std::locale::classic());
    SourceReader reader;
    reader.InitUnitTables();
    reader.LoadSourceText("bench.xml", ThreeScreenSource());
    GeneralInfo info;
    FileCounts counts;
    reader.ReadGeneralInfo(info, counts);
    TraceData data;
    // The same levels serve all fifteen trace blocks. They rise by 0.01 a point from -80, so point
    // 1000 holds -70. All kMaxPoints entries are filled, more than the loop may need.
    for (int i = 0; i < kMaxPoints; ++i) {
        data.levels[static_cast<std::size_t>(i)] = -80 + 0.01 * i;
        data.levelsCopy[static_cast<std::size_t>(i)] = -80 + 0.01 * i;
    }
    std::size_t cells = 0;
    // A new engine and workbook are made in every pass, so their set-up and destruction count in
    // the time, as do reading the configurations and computing the X values.
    for (auto _ : state) {
        excel::Application excel;
        excel::Workbook& workbook = excel.Workbooks().Add();
        workbook.Worksheets(1).SetName("Raw Data");
        ScreenRecords screens;
        RunStagePort port(run, status, frontend);
        ReportContext context{excel, workbook, reader, settings, screens, port};
        ScreenConfig config;
        // ReadTraceLevels is not called here, so the units are set by hand like the levels.
        data.tableUnit = "dBm";
        data.screenUnit = "dBm";
        // Three screens of one X block and five trace blocks make 18 blocks; at 1001 rows of two
        // numbers that is 36,036.
        for (int s = 0; s < 3; ++s) {
            reader.ReadScreenConfig(s, config);
            screens[s] = StartScreenRecord(config);
            WriteConfigurationBlock(context, s, config);
            // The X values belong to one screen, so they are computed again after its
            // configuration has been read and before its X block is written.
            reader.ComputeXValues(s, data);
            WriteRawDataXBlock(context, s, data, counts.pointsPerTrace);
            for (int t = 0; t < 5; ++t)
                WriteRawDataTraceBlock(context, s, t, data, counts.pointsPerTrace);
        }
        // This is the number of stored rows, taken again in each pass; the counter shows the last
        // one.
        cells = workbook.Worksheets(1).Store().Rows().size();
        benchmark::DoNotOptimize(&workbook);
    }
    state.counters["rows"] = static_cast<double>(cells);
}
BENCHMARK(BM_RawDataBlocks)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
