// The report stages over the shipped examples, in the order a conversion runs them (the chart
// stages other than the chart itself left out): every block lands, and the saved workbook loads.
#include "reader/source_reader.h"
#include "report/configuration_block.h"
#include "report/general_info_block.h"
#include "report/marker_lists.h"
#include "report/raw_data_columns.h"
#include "report/result_sheets.h"
#include "report/screen_record.h"
#include "report_checks.h"
#include "support/interop.h"
#include "support/report_harness.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using testing::CellHolds;

// Carries what the checks need once the build is done: the counts from the general info read, and
// one trace count per screen, pushed in screen order so that the screen number is its index.
struct Built {
    FileCounts counts;
    std::vector<int> tracesOfScreen;
};

// Takes one source through the stages by hand, with the screen loop a conversion would run. The
// steps use EXPECT because gtest's ASSERT macros need a function that returns void, so a failed
// step is recorded and the run carries on.
Built BuildReport(testing::ReportHarness& h, const fs::path& source, const fs::path& out) {
    std::ifstream in(source, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    Built built;
    GeneralInfo info;
    EXPECT_EQ(h.Load(source.string(), bytes.str()), 0);
    EXPECT_EQ(h.reader.ReadGeneralInfo(info, built.counts), 0);
    h.state.FileList[0] = {source.string(), source.filename().string()};
    h.state.FileCount = 1;

    CreateResultSheets(h.context, out.string());
    WriteGeneralInfoBlock(h.context, info, "Report", "Measurement Report");
    WriteGeneralInfoBlock(h.context, info, "Raw Data", "Configuration and Traces");
    ScreenConfig config;
    MarkerTable markers;
    for (int s = 0; s < built.counts.screenCount; ++s) {
        EXPECT_EQ(h.reader.ReadScreenConfig(s, config), 0);
        h.screens[s] = StartScreenRecord(config);
        MarkerSummary& summary = h.screens[s].markerSummary;
        h.reader.ReadMarkers(markers, s, summary);
        // WriteConfigurationBlock takes no sheet, so the active sheet decides where the block
        // lands. That is why the same call is made twice with a different sheet active.
        h.workbook.Worksheets("Report").Activate();
        EXPECT_EQ(WriteConfigurationBlock(h.context, s, config), 0);
        h.workbook.Worksheets("Raw Data").Activate();
        EXPECT_EQ(WriteConfigurationBlock(h.context, s, config), 0);
        DecideXAxis(h.screens[s], h.reader, s, h.settings, h.state.ExcelVersion);
        TraceData data;
        data.traceCount = h.reader.CountTraces(s);
        built.tracesOfScreen.push_back(data.traceCount);
        // A screen without traces gets no X columns, trace columns or chart, but it keeps its
        // configuration blocks and marker list.
        if (data.traceCount > 0) {
            h.reader.ComputeXValues(s, data);
            WriteRawDataXBlock(h.context, s, data, built.counts.pointsPerTrace);
            PrepareScreenChart(h.context, s, layout::FirstPointRow(s, built.counts.pointsPerTrace),
                               layout::SeriesLastRow(s, built.counts.pointsPerTrace));
            for (int t = 0; t < data.traceCount; ++t) {
                h.reader.ReadTraceLevels(s, t, data);
                // PrepareScreenChart leaves the new chart active, so Raw Data has to be made
                // active again before the levels are written.
                h.workbook.Worksheets("Raw Data").Activate();
                WriteRawDataTraceBlock(h.context, s, t, data, built.counts.pointsPerTrace);
            }
        }
        WriteMarkersDetails(h.context, summary, markers, s);
    }
    h.workbook.Worksheets("Report").Activate();
    h.workbook.Save();
    return built;
}

TEST(ExampleReports, EveryExampleGetsItsBlocksAndLoadsInOpenpyxl) {
    for (const auto& entry : fs::directory_iterator(VANTREL_EXAMPLES_DIR)) {
        SCOPED_TRACE(entry.path().filename().string());
        // A new harness for each example keeps sheets, screen records and charts of one report out
        // of the next.
        testing::ReportHarness h;
        const fs::path out = h.programDir.path() / (entry.path().stem().string() + ".xlsx");
        const Built built = BuildReport(h, entry.path(), out);
        // A fatal check, since with no screens the loop below would pass without looking at a
        // single block.
        ASSERT_GT(built.counts.screenCount, 0);

        excel::Worksheet& report = h.workbook.Worksheets("Report");
        excel::Worksheet& raw = h.workbook.Worksheets("Raw Data");
        const int n = built.counts.pointsPerTrace;
        int charts = 0;
        for (int s = 0; s < built.counts.screenCount; ++s) {
            // Configuration blocks start at row 9 and lie 17 rows apart: screen 0 at row 9, screen
            // 1 at row 26, screen 2 at row 43.
            EXPECT_TRUE(CellHolds(report, 17 * s + 9, 1, std::string("Screen")));
            EXPECT_TRUE(CellHolds(raw, 17 * s + 9, 2, double(s + 1)));
            EXPECT_TRUE(CellHolds(report, 17 * s + 9, 10, "Marker List Screen" + std::to_string(s + 1)));
            if (built.tracesOfScreen[static_cast<std::size_t>(s)] == 0)
                continue;
            ++charts;
            // Raw data blocks take n points plus 6 rows. With n = 1001, screen 1 starts at 1007 +
            // 9 = 1016, its headers are in row 1018 and its points run from 1019 to 2019.
            const int base = (n + 6) * s + 9;
            EXPECT_TRUE(CellHolds(raw, base, 5, std::string("Screen ")));
            // Point indices count from 0, so the last row of points holds n - 1.
            EXPECT_TRUE(CellHolds(raw, base + 2 + n, 5, double(n - 1)));
            // Trace t starts at column 4 * t + 9, so the last of k traces starts at 4 * k + 5:
            // column 9 for one trace, 17 for three. A number in its last row shows that the trace
            // was written to the end.
            const int lastTraceColumn = 4 * built.tracesOfScreen[static_cast<std::size_t>(s)] + 5;
            EXPECT_EQ(raw.Cells(base + 2 + n, lastTraceColumn).Value().type, excel::CellType::Number);
        }
        EXPECT_EQ(report.ChartObjectCount(), charts);
        const testing::CommandResult loaded = testing::OpenpyxlSummary(out);
        EXPECT_EQ(loaded.status, 0) << loaded.output.substr(0, 2000);
        // Schema validation is an extra that runs where the schemas are available; loading in
        // openpyxl is checked regardless.
        if (testing::SchemasAvailable()) {
            const testing::CommandResult validated = testing::ValidateWorkbooks({out});
            EXPECT_EQ(validated.status, 0) << validated.output;
        }
    }
}

} // namespace
} // namespace vantrel
