/*
 * Builds synthetic analyser sources and runs them through the reader and the report and chart
 * writers, for tests that examine the resulting workbook. The builder functions fill SourceScreen
 * records, SourceXml renders them as text, and ChartBench::Convert loads a source and writes it
 * out screen by screen. The steps share the bench's reader, context, counts and markers, so the
 * general information has to be read before a screen is converted. Within a screen the x values
 * and the chart come before the traces that use them.
 */
#include "chart_bench.h"

#include "charts/chart_format.h"
#include "charts/chart_markers.h"
#include "charts/graph_sheets.h"
#include "charts/trace_series.h"
#include "report/configuration_block.h"
#include "report/general_info_block.h"
#include "report/marker_lists.h"
#include "report/raw_data_columns.h"
#include "report/result_sheets.h"
#include "report/screen_record.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>

namespace vantrel::testing {

namespace {

// Gives the shortest text that reads back as the same double, which may have an exponent:
// 1950000000 becomes 1.95e+09. Such text has at most 24 characters, so the buffer always suffices
// and error needs no test.
std::string Number(double value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

} // namespace

// Replaces the value of an existing id in place and appends a new one, so setting an id again does
// not duplicate it. Returning the screen allows calls to be chained.
SourceScreen& SourceScreen::Set(const std::string& id, const std::string& value) {
    for (auto& [key, text] : parameters) {
        if (key == id) {
            text = value;
            return *this;
        }
    }
    parameters.emplace_back(id, value);
    return *this;
}

// Centre and span are derived from the two ends, so the four frequencies agree: 1945000000 to
// 1955000000 gives a centre of 1950000000 and a span of 10000000. Traces and markers are left for
// the caller to add.
SourceScreen SweptScreen(double start, double stop, double referenceLevel, double perDivision) {
    SourceScreen screen;
    screen.parameters = {
        {"CF", Number((start + stop) / 2)},
        {"SP", Number(stop - start)},
        {"FA", Number(start)},
        {"FB", Number(stop)},
        {"FOON", "OFF"},
        {"SW", "20000"},
        {"RB", "100000"},
        {"VB", "100000"},
        {"RL", Number(referenceLevel)},
        {"ROON", "OFF"},
        {"ATDUALCH", "10"},
        {"OHMDUALCH", "50"},
        {"DGT_EXE", "OFF"},
        {"AUNITS", "dBm"},
        {"DD", Number(perDivision)},
        {"VS", "LOG"},
        {"HS", "LIN"},
        {"MKRNBON", "0"},
        {"MKRDLT", "OFF"},
        {"MKRFIX", "OFF"},
        {"MKRSEL", "1"},
    };
    return screen;
}

// Starts from a swept screen and overrides what differs, so the frequency and level parameters
// stay present. The vertical scale and position go to the pair of ids that belongs to the
// function.
SourceScreen DigitalScreen(const std::string& function, double startTime, double stopTime, double verticalScale,
                           double verticalPosition) {
    static const std::vector<std::pair<std::string, std::pair<std::string, std::string>>> kParameters = {
        {"Freq-Time", {"DGT_VERTSCALE_FREQ", "DGT_VERTPOSITION"}},
        {"Phase-Time", {"DGT_VERTSCALE_PHASE", "DGT_VERTPOSITION_PHASE"}},
        {"Power-Time", {"DGT_VERTSCALE_POWER", "DGT_VERTPOSITION_POWER"}},
        {"IQ-Time", {"DGT_VERTSCALE_IQ", "DGT_VERTPOSITION_IQ"}},
        {"PartialFFT", {"DGT_VERTSCALE_PARTFFT", "DGT_VERTPOSITION_PARTFFT"}},
        {"Phase-Freq", {"DGT_VERTSCALE_PHAFREQ", "DGT_VERTPOSITION_PHAFREQ"}},
    };
    SourceScreen screen = SweptScreen(1945000000, 1955000000);
    screen.Set("DGT_EXE", "ON").Set("DGT_MEASFUNCTION", function);
    screen.Set("DGT_HORIZPOSITION", Number(startTime)).Set("DGT_STOPTIME", Number(stopTime));
    // The horizontal scale is a tenth of the time range: from 0 to 20 it is 2.
    screen.Set("DGT_HORIZSCALE", Number((stopTime - startTime) / 10)).Set("DGT_CAPTTIME", Number(stopTime));
    screen.Set("DGT_CAPTBW", "10000000");
    // A function that is not in the table sets neither vertical parameter; the rest of the screen
    // is still filled.
    for (const auto& [name, ids] : kParameters) {
        if (name == function) {
            screen.Set(ids.first, Number(verticalScale)).Set(ids.second, Number(verticalPosition));
        }
    }
    return screen;
}

// Sets only the parameters that describe the marker mode. The markers themselves go into
// screen.markers, and count is not compared with their number.
void SetMarkerMode(SourceScreen& screen, int count, bool delta, bool fixed, int selected) {
    screen.Set("MKRNBON", std::to_string(count)).Set("MKRDLT", delta ? "ON" : "OFF");
    screen.Set("MKRFIX", fixed ? "ON" : "OFF").Set("MKRSEL", std::to_string(selected));
}

// The same arguments give the same trace, as nothing here is random. A peak outside 0 to n - 1
// leaves only its flank in the trace.
std::vector<double> PeakTrace(int n, double floor, int peak) {
    std::vector<double> levels(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double distance = std::abs(i - peak);
        // The peak adds 40 at its own point, 20 two points away and 8 four points away. The sine
        // adds a ripple of at most 0.5 either way, so that the floor is not flat.
        levels[static_cast<std::size_t>(i)] = floor + 40 / (1 + distance * distance / 4) + 0.5 * std::sin(i * 1.7);
    }
    return levels;
}

// Texts are inserted without escaping, so ids, values and units must not contain quotes,
// ampersands or angle brackets. The point count is written as given, not taken from the traces, so
// the caller has to make their lengths match it.
std::string SourceXml(int points, const std::vector<SourceScreen>& screens) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<AnalyserData Model=\"TQ5630\" Year=\"2024\" Month=\"3\" Day=\"14\">\n"
                      "  <Parameter Id=\"TITLE\" Value=\"chart bench\"/>\n";
    xml += "  <Parameter Id=\"NBCTXT\" Value=\"" + std::to_string(screens.size()) + "\"/>\n";
    xml += "  <Parameter Id=\"TP\" Value=\"" + std::to_string(points) + "\"/>\n";
    for (std::size_t s = 0; s < screens.size(); ++s) {
        const SourceScreen& screen = screens[s];
        // Contexts are numbered from 0 while NBCTXT holds their count: two screens give NBCTXT 2
        // with Nb 0 and 1.
        xml += "  <Context Nb=\"" + std::to_string(s) + "\">\n";
        for (const auto& [id, value] : screen.parameters)
            xml += "    <Parameter Id=\"" + id + "\" Value=\"" + value + "\"/>\n";
        for (const auto& trace : screen.traces) {
            xml += "    <Trace>\n      <Table Unit=\"" + screen.tableUnit + "\">\n";
            for (std::size_t p = 0; p < trace.size(); ++p)
                xml += "        <Item Point=\"" + std::to_string(p) + "\" Lvl=\"" + Number(trace[p]) + "\"/>\n";
            xml += "      </Table>\n    </Trace>\n";
        }
        for (const SourceMarker& marker : screen.markers) {
            xml += "    <Marker Nb=\"" + std::to_string(marker.number) + "\">\n";
            xml += "      <Parameter Id=\"MKRON\" Value=\"" + std::string(marker.on ? "ON" : "OFF") + "\"/>\n";
            xml += "      <Parameter Id=\"MKRTRACE\" Value=\"" + marker.trace + "\"/>\n";
            xml += "      <Parameter Id=\"MKRINDEX\" Value=\"" + std::to_string(marker.point) + "\"/>\n";
            // The horizontal position is a constant 0, so only MKRINDEX tells where on the trace a
            // marker sits.
            xml += "      <Parameter Id=\"MKRPOSX\" Value=\"0\"/>\n";
            xml += "      <Parameter Id=\"MKRPOSY\" Value=\"" + Number(marker.level) + "\"/>\n";
            xml += "      <Parameter Id=\"MKRPOSYGUI\" Value=\"" + Number(marker.level) + "\"/>\n";
            xml += "    </Marker>\n";
        }
        xml += "  </Context>\n";
    }
    xml += "</AnalyserData>\n";
    return xml;
}

excel::Range ChartBench::PrepareChart(int s) {
    return PrepareScreenChart(context, s, FirstRow(s), LastRow(s));
}

// The ASSERT macros return from this function only, so a caller that goes on to use the workbook
// has to check for a fatal failure itself.
void ChartBench::Convert(const std::string& source, const std::string& name) {
    ASSERT_EQ(Load(name, source), 0);
    ASSERT_EQ(reader.ReadGeneralInfo(info, counts), 0) << reader.ErrorDetail();
    WriteGeneralInfoBlock(context, info, "Report", "Measurement Report");
    WriteGeneralInfoBlock(context, info, "Raw Data", "Configuration and Traces");
    for (int s = 0; s < counts.screenCount; ++s) {
        ConvertScreen(s);
        // A failed assertion in ConvertScreen ends just that call; without this test the loop
        // would go on to the next screen.
        if (::testing::Test::HasFatalFailure())
            return;
    }
    // Applies to versions up to 11, and only with the setting on. It follows the loop because it
    // works on the charts of the whole run.
    if (state.ExcelVersion < 12 && settings.CreateGraphSheets != 0)
        CopyGraphsToSheets(context, counts, markers);
    Sheet("Report").Activate();
}

void ChartBench::ConvertScreen(int s) {
    ASSERT_EQ(reader.ReadScreenConfig(s, config), 0);
    ScreenRecord& screen = screens[s];
    // The assignment replaces the whole record, so it must come before ReadMarkers fills its
    // markerSummary.
    screen = StartScreenRecord(config);
    reader.ReadMarkers(markers, s, screen.markerSummary);
    // The position in summaries matches the screen number only because Convert goes through the
    // screens in order.
    summaries.push_back(screen.markerSummary);
    Sheet("Report").Activate();
    ASSERT_EQ(WriteConfigurationBlock(context, s, config), 0) << state.ErrorDetail;
    Sheet("Raw Data").Activate();
    ASSERT_EQ(WriteConfigurationBlock(context, s, config), 0) << state.ErrorDetail;
    DecideXAxis(screen, reader, s, settings, state.ExcelVersion);
    const int traceCount = reader.CountTraces(s);
    screen.traceCount = traceCount;
    // A screen without traces gets neither raw data nor a chart, but the marker steps below still
    // run.
    if (traceCount > 0) {
        TraceData data;
        reader.ComputeXValues(s, data);
        WriteRawDataXBlock(context, s, data, counts.pointsPerTrace);
        // Each series needs this x range, so the chart is prepared once, ahead of the loop.
        excel::Range xRange = PrepareChart(s);
        for (int t = 0; t < traceCount; ++t) {
            reader.ReadTraceLevels(s, t, data);
            // Activated again on each pass, so that the raw data block does not depend on which
            // sheet was left active by the previous series.
            Sheet("Raw Data").Activate();
            WriteRawDataTraceBlock(context, s, t, data, counts.pointsPerTrace);
            AddTraceSeries(context, config, t, xRange, FirstRow(s), LastRow(s), s);
        }
        // Comes after the loop because ReadTraceLevels fills data anew each time: the unit passed
        // here is the one left by the last trace.
        FormatScreenChart(context, config, counts, data.tableUnit, s, traceCount);
    }
    WriteMarkersDetails(context, screen.markerSummary, markers, s);
    DrawScreenMarkers(context, screen.markerSummary, markers, counts, s);
}

} // namespace vantrel::testing
