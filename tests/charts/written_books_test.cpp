// Whole screens converted from generated sources, saved, and read back by independent consumers:
// openpyxl loads every workbook, every part validates against the schemas, the texts that openpyxl
// does not read (data labels, chart shapes, text boxes) are read from the parts, and so is where
// the charts and text boxes land on "Report".
#include "chart_bench.h"

#include "support/interop.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace vantrel {
namespace {

using testing::ChartBench;
using testing::DigitalScreen;
using testing::PeakTrace;
using testing::SourceMarker;
using testing::SourceScreen;
using testing::SourceXml;
using testing::SweptScreen;

using testing::CommandResult;
using testing::RunCommand;
using testing::ShellQuote;

// The trace length and the count given to SourceXml must agree, so both use this constant. The
// expected "Raw Data" rows depend on it too: a full series spans rows 12 to 33, and the next
// screens' series start 27 rows further down, at 39 and 66. Changing it means reworking those
// ranges.
constexpr int kPoints = 21;

// Works on its own copy of the screen, so a caller can build variants from one base. The default
// floor of -80 suits level screens; those in volts or with a narrow scale pass a floor that fits
// their own axis.
SourceScreen WithTraces(SourceScreen screen, int traces, double floor = -80) {
    // The last argument runs 4, 9, 14 for the first three traces. The markers of the "markers"
    // book use the same points, one on each of traces A, B and C.
    for (int t = 0; t < traces; ++t)
        screen.traces.push_back(PeakTrace(kPoints, floor, 4 + 5 * t));
    return screen;
}

SourceScreen LogAxis(double start, double stop) {
    SourceScreen screen = SweptScreen(start, stop);
    screen.Set("HS", "LOG");
    return screen;
}

// One workbook to convert and what its readers must find in it. The entries use designated
// initializers, which have to follow the order of declaration, so a new member's place matters.
// Members with a default may be left out of an entry.
struct Book {
    const char* name;
    // The books that set 11 expect chart sheets ("Screen1", "Screen2") beside the charts on
    // "Report"; the books that keep 16 expect chart texts from "Report" alone.
    int excelVersion = 16;
    // Runs on the bench's settings before the conversion. The default changes nothing, so the test
    // can call it without checking for an empty function.
    std::function<void(AppSettings&)> settings = [](AppSettings&) {};
    std::vector<SourceScreen> screens;
    // Fragments of openpyxl's summary (series references, colours, markers, axes).
    std::vector<std::string> openpyxl;
    // The chart texts of every sheet, exactly.
    std::string texts;
    // Message boxes shown while converting.
    std::vector<std::string> messages = {};
};

// The expectations differ in strictness: the openpyxl entries are substrings that may match
// anywhere in a workbook's summary, while the texts and messages are compared whole. An additional
// label, chart or message box therefore fails a book, but an additional axis property does not.
std::vector<Book> Books() {
    std::vector<Book> books;

    SourceScreen swept = WithTraces(SweptScreen(0, 1e9), 3);
    // Start and stop are equal, so the X axis cannot come from a frequency range. The level
    // arguments 0 and 0.5 fit the expected -5 to 0 axis: ten steps of 0.5 below 0.
    SourceScreen zeroSpan = WithTraces(SweptScreen(9e8, 9e8, 0, 0.5), 1);
    // The narrow step of 0.05 needs a floor close to the top level of -20, hence -20.4 in place of
    // the default -80.
    SourceScreen fine = WithTraces(SweptScreen(0, 1e9, -20, 0.05), 1, -20.4);
    // Frequencies are given in Hz and charted in MHz, so 1e9 becomes an axis maximum of 1000. The
    // Y columns of successive traces lie four apart: J, N, R. The second screen's X values start
    // at row 39.
    books.push_back({.name = "spectrum",
                     .excelVersion = 11,
                     .screens = {swept, zeroSpan, fine},
                     .openpyxl = {"\"x\": \"'Raw Data'!$F$12:$F$33\", \"y\": \"'Raw Data'!$J$12:$J$33\", "
                                  "\"name\": \"Trace 1\"",
                                  "\"y\": \"'Raw Data'!$N$12:$N$33\", \"name\": \"Trace 2\"",
                                  "\"y\": \"'Raw Data'!$R$12:$R$33\", \"name\": \"Trace 3\"",
                                  "\"lineWidth\": 12700.0, \"lineColour\": \"0000FF\"", "\"lineColour\": \"8B4513\"",
                                  "\"lineColour\": \"CD5C5C\"", "\"min\": 0.0, \"max\": 1000.0",
                                  "\"majorUnit\": 500.0, \"minorUnit\": 100.0", "\"min\": 0.0, \"max\": 20.0",
                                  "\"min\": -100.0, \"max\": 0.0", "\"min\": -5.0, \"max\": 0.0, ",
                                  "\"numFmt\": \"0.0\"", "\"numFmt\": \"0.00\"", "\"x\": \"'Raw Data'!$F$39:$F$60\"",
                                  "\"order\": [\"Report\", \"Screen1\", \"Screen2\", \"Screen3\", \"Raw Data\", "
                                  "\"Markers Details\"]"},
                     .texts = "Report: \"Screen 1 Traces\"\n"
                              "Report: \"Screen 2 Traces\"\n"
                              "Report: \"Screen 3 Traces\"\n"
                              "Screen1: \"Screen 1 Traces\"\n"
                              "Screen2: \"Screen 2 Traces\"\n"
                              "Screen3: \"Screen 3 Traces\"\n"});

    SourceScreen linearDbm = WithTraces(SweptScreen(0, 1e9), 1);
    linearDbm.Set("VS", "LIN");
    // The unit is set both on the screen and on its table, and the floor of 0.1 stays below the
    // level of 0.5.
    SourceScreen linearVolts = WithTraces(SweptScreen(0, 1e9, 0.5), 1, 0.1);
    linearVolts.Set("VS", "LIN").Set("AUNITS", "Volts");
    linearVolts.tableUnit = "Volts";
    SourceScreen logX = WithTraces(LogAxis(100, 3e6), 1);
    // The fragments ending in 499.99 and 2.99 have no closing delimiter, so they match as prefixes
    // and accept further decimals. The lower limit 0.0001 is the 100 Hz start in MHz.
    books.push_back({.name = "linear",
                     .screens = {linearDbm, linearVolts, logX},
                     .openpyxl = {"\"min\": 0.0, \"max\": 499.99", "\"logBase\": 10.0, \"majorUnit\": 10.0",
                                  "\"min\": 0.0001, \"max\": 2.99", "\"x\": \"'Raw Data'!$F$66:$F$87\""},
                     .texts = "Report: \"Screen 1 Traces\"\n"
                              "Report: \"Screen 2 Traces\"\n"
                              "Report: \"Screen 3 Traces\"\n"});

    SourceScreen phase = WithTraces(DigitalScreen("Phase-Time", 0, 100, 36, 0), 1, -100);
    phase.tableUnit = "deg";
    SourceScreen fft = WithTraces(DigitalScreen("PartialFFT", 0, 100, 10, 0), 1);
    SourceScreen iq = WithTraces(DigitalScreen("IQ-Time", -1000, 1000, 0.05, 0), 1, 0.01);
    iq.Set("VS", "LIN");
    iq.tableUnit = "V";
    // The Y ranges are centred on 0 and ten steps high: 36 gives -180 to 180, and 0.05 V gives 0.5
    // V in all, read as -250 to 250 in millivolts. The IQ screen's X range of -1000 to 1000 is
    // likewise scaled down by 1000, to -1 to 1.
    books.push_back({.name = "digital",
                     .screens = {phase, fft, iq},
                     .openpyxl = {"\"min\": -180.0, \"max\": 180.0", "\"min\": 1.945, \"max\": 1.955",
                                  "\"min\": -1.0, \"max\": 1.0", "\"min\": -250.0, \"max\": 250.0"},
                     .texts = "Report: \"Screen 1 Traces\"\n"
                              "Report: \"Screen 2 Traces\"\n"
                              "Report: \"Screen 3 Traces\"\n"});

    // The floor moves the series' first row one point in: marker 1 has nothing to sit on, marker 2
    // at point 4 sits on series point index 3.
    SourceScreen floor = WithTraces(LogAxis(-50, 3e6), 2);
    testing::SetMarkerMode(floor, 3, false, false, 2);
    floor.markers = {SourceMarker{1, "A", 0, -80}, SourceMarker{2, "A", 4, -40}, SourceMarker{3, "B", 9, -40}};
    // The series starts at row 13 instead of 12, which shifts each marker index down by one. A
    // label reads series:index=marker, so "2:8=3" is marker 3, set at point 9 of trace B, on the
    // second series. Marker 1 has no label.
    books.push_back({.name = "floor",
                     .screens = {floor},
                     .openpyxl = {"\"x\": \"'Raw Data'!$F$13:$F$33\", \"y\": \"'Raw Data'!$J$13:$J$33\"",
                                  "{\"idx\": 3, \"symbol\": \"diamond\", \"size\": 6.0}",
                                  "{\"idx\": 8, \"symbol\": \"diamond\", \"size\": 6.0}", "\"min\": 0.1, \"max\": 3.0"},
                     .texts = "Report: \"Screen 1 Traces\" labels 1:3=2 2:8=3\n"});

    // Starts below zero, which a logarithmic axis cannot show. Both override books use this screen
    // with the floor switched off; the one with three charts expects no marker labels.
    SourceScreen below = WithTraces(LogAxis(-50, 3e6), 1);
    testing::SetMarkerMode(below, 1, false, false, 1);
    below.markers = {SourceMarker{1, "A", 4, -40}};
    // Without the floor no row is dropped: the series keeps rows 12 to 33, takes its X values from
    // column G, and the marker stays at index 4. The deleted axis is replaced by its two end
    // values. The start of -50 Hz is -0.00005 MHz on the chart sheet, but reads 0 in the text box
    // on "Report".
    books.push_back({.name = "override",
                     .excelVersion = 11,
                     .settings = [](AppSettings& s) { s.LogAxisFloorOn = 0; },
                     .screens = {below},
                     .openpyxl = {"\"x\": \"'Raw Data'!$G$12:$G$33\"", "\"delete\": true"},
                     .texts = "Report: \"Screen 1 Traces\" x deleted \"Frequency (MHz)\" labels 1:4=1\n"
                              "Report: text boxes 0 3\n"
                              "Screen1: \"Screen 1 Traces\" x deleted \"Frequency (MHz)\" labels 1:4=1 shapes "
                              "-0.00005|3\n"});

    // Every screen's X axis replaced: each chart keeps its axis title, and each pair of boxes sits
    // under its own chart's plot area.
    books.push_back({.name = "override-three-screens",
                     .settings = [](AppSettings& s) { s.LogAxisFloorOn = 0; },
                     .screens = {below, below, below},
                     .openpyxl = {"\"delete\": true"},
                     .texts = "Report: \"Screen 1 Traces\" x deleted \"Frequency (MHz)\"\n"
                              "Report: \"Screen 2 Traces\" x deleted \"Frequency (MHz)\"\n"
                              "Report: \"Screen 3 Traces\" x deleted \"Frequency (MHz)\"\n"
                              "Report: text boxes 0 3 0 3 0 3\n"});

    SourceScreen markers = WithTraces(SweptScreen(0, 1e9), 3);
    // The only call with both flags on, and the only book whose charts expect the "-|R" shapes.
    testing::SetMarkerMode(markers, 5, true, true, 2);
    // Markers 1 to 3 each belong to a different trace. Marker 4 names "M", which is none of the
    // three traces, and must raise the warning. Marker 5 passes false as its last value and must
    // get neither a label nor a message.
    markers.markers = {SourceMarker{1, "A", 4, -40}, SourceMarker{2, "B", 9, -40}, SourceMarker{3, "C", 14, -40},
                       SourceMarker{4, "M", 5, -60}, SourceMarker{5, "A", 15, -75, false}};
    books.push_back({.name = "markers",
                     .excelVersion = 11,
                     .screens = {markers},
                     .openpyxl = {"{\"idx\": 4, \"symbol\": \"diamond\", \"size\": 6.0}",
                                  "{\"idx\": 9, \"symbol\": \"diamond\", \"size\": 6.0}",
                                  "{\"idx\": 14, \"symbol\": \"diamond\", \"size\": 6.0}"},
                     .texts = "Report: \"Screen 1 Traces\" labels 1:4=1 2:9=2 3:14=3 shapes -|R\n"
                              "Screen1: \"Screen 1 Traces\" labels 1:4=1 2:9=2 3:14=3 shapes -|R\n",
                     .messages = {"[Warning !!!]: No trace identified for marker 4"}});

    // The first screen has markers but no traces: its chart, markers and chart sheet are the
    // second screen's.
    SourceScreen empty = SweptScreen(0, 1e9);
    testing::SetMarkerMode(empty, 1, false, false, 1);
    empty.markers = {SourceMarker{1, "A", 3, -40}};
    SourceScreen traces = WithTraces(SweptScreen(0, 1e9), 2);
    testing::SetMarkerMode(traces, 2, false, false, 1);
    traces.markers = {SourceMarker{1, "A", 9, -40}, SourceMarker{2, "A", 14, -80}};
    // The empty screen still takes up its block of "Raw Data" rows and its number, so the chart
    // reads rows 39 to 60 and is called "Screen 2". Both markers are on trace A, so both labels
    // belong to series 1 although the chart has two traces.
    books.push_back(
        {.name = "first-screen-empty",
         .excelVersion = 11,
         .screens = {empty, traces},
         .openpyxl = {"\"order\": [\"Report\", \"Screen2\", \"Raw Data\", \"Markers Details\"]",
                      "\"x\": \"'Raw Data'!$F$39:$F$60\"", "{\"idx\": 9, \"symbol\": \"diamond\", \"size\": 6.0}",
                      "{\"idx\": 14, \"symbol\": \"diamond\", \"size\": 6.0}"},
         .texts = "Report: \"Screen 2 Traces\" labels 1:9=1 1:14=2\n"
                  "Screen2: \"Screen 2 Traces\" labels 1:9=1 1:14=2\n"});
    return books;
}

TEST(WrittenBooks, ChartsReadBackAsConverted) {
    testing::TempDir dir;
    std::vector<std::filesystem::path> written;
    for (const Book& book : Books()) {
        SCOPED_TRACE(book.name);
        // A new bench for each book keeps settings, messages and workbook contents from carrying
        // over into the next one.
        ChartBench bench(book.excelVersion);
        book.settings(bench.settings);
        bench.Convert(SourceXml(kPoints, book.screens));
        EXPECT_EQ(bench.frontend.Calls("message"), book.messages);
        // The book's name is also its file name, so names must be unique or a later book would
        // overwrite an earlier one.
        const auto path = dir / (std::string(book.name) + ".xlsx");
        bench.workbook.SaveAs(path);
        // For a look at the charts: VANTREL_KEEP_BOOKS=DIR keeps a copy of each workbook there.
        if (const char* keep = std::getenv("VANTREL_KEEP_BOOKS"))
            std::filesystem::copy_file(path, std::filesystem::path(keep) / path.filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        written.push_back(path);

        const CommandResult summary = testing::OpenpyxlSummary(path);
        // A fatal failure here leaves the whole test: the remaining books and the checks after the
        // loop do not run. The plain expectations let the loop go on.
        ASSERT_EQ(summary.status, 0) << summary.output;
        for (const std::string& fragment : book.openpyxl)
            EXPECT_NE(summary.output.find(fragment), std::string::npos) << fragment;
        const CommandResult texts =
            RunCommand(ShellQuote(VANTREL_PYTHON) + " " + ShellQuote(VANTREL_CHARTS_TEST_DIR "/chart_texts.py") + " " +
                       ShellQuote(path.string()));
        ASSERT_EQ(texts.status, 0) << texts.output;
        EXPECT_EQ(texts.output, book.texts);
    }
    // No chart covers its marker list, and every replacement axis label sits under its plot area's end.
    const CommandResult geometry = testing::ReportGeometry(written);
    // Checked before the schemas are looked for, because the skip below returns from the test and
    // would take this check with it.
    EXPECT_EQ(geometry.status, 0) << geometry.output;
    if (!testing::SchemasAvailable())
        GTEST_SKIP() << "the ECMA-376 schemas are not beside this checkout";
    const CommandResult valid = testing::ValidateWorkbooks(written);
    EXPECT_EQ(valid.status, 0) << valid.output;
}

} // namespace
} // namespace vantrel
