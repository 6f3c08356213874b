#pragma once

#include "excel/sheet.h"
#include "excel/workbook.h"
#include "reader/records.h"
#include "report/raw_data_layout.h"
#include "support/report_harness.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vantrel::testing {

// One marker of a generated source.
struct SourceMarker {
    int number = 1;          // 1..10
    std::string trace = "A"; // "A", "B", "C", "M", ...
    int point = 0;
    double level = 0; // MKRPOSY and MKRPOSYGUI
    bool on = true;
};

// One screen of a generated source: its parameters (in order), its traces' levels and markers.
struct SourceScreen {
    std::vector<std::pair<std::string, std::string>> parameters;
    std::string tableUnit = "dBm";
    std::vector<std::vector<double>> traces;
    std::vector<SourceMarker> markers;

    // Replaces a parameter's value (or adds the parameter).
    SourceScreen& Set(const std::string& id, const std::string& value);
};

// A swept spectrum screen: start and stop in Hz, reference level in dBm, dB per division, "VS"
// LOG, "HS" LIN, markers off. traces levels are added by the caller.
SourceScreen SweptScreen(double start, double stop, double referenceLevel = 0, double perDivision = 10);
// A digital screen of the given function with its vertical scale and position, times in usec.
SourceScreen DigitalScreen(const std::string& function, double startTime, double stopTime, double verticalScale,
                           double verticalPosition);
// The marker parameters of a screen: MKRNBON, MKRDLT, MKRFIX, MKRSEL.
void SetMarkerMode(SourceScreen& screen, int count, bool delta, bool fixed, int selected);
// A trace of n points: a flat level with a peak of +40 dB at point peak.
std::vector<double> PeakTrace(int n, double floor, int peak);

// The XML source text of the screens, every trace with `points` points.
std::string SourceXml(int points, const std::vector<SourceScreen>& screens);

// The state the pipeline gives the chart stages, over a ReportHarness: the records a conversion
// owns, the chart made for a screen by the result-sheet stage, and the screen loop of a run, so that
// whole screens can be converted from a generated source.
struct ChartBench : ReportHarness {
    explicit ChartBench(int excelVersion = 16) : ReportHarness(excelVersion) {}

    FileCounts counts{1, 1, 11, 10};
    GeneralInfo info;
    MarkerTable markers;
    MarkerSummary summary; // for the marker stages called on their own

    std::int16_t FirstRow(int s) const { return layout::FirstPointRow(s, counts.pointsPerTrace); }
    std::int16_t LastRow(int s) const { return layout::SeriesLastRow(s, counts.pointsPerTrace); }

    // The screen's chart made by the result-sheet stage, recorded in its record's chartNumber.
    // Returns the X range (column F).
    excel::Range PrepareChart(int s);
    excel::Chart& ChartOf(int s) { return Sheet("Report").ChartObjects(screens[s].chartNumber).Chart(); }
    excel::ChartObject& ChartObjectOf(int s) { return Sheet("Report").ChartObjects(screens[s].chartNumber); }

    // Loads the source, reads its general information and converts every screen the way a run does,
    // then copies the charts to chart sheets when the engine is older than 12 and the option is on.
    // Fails the test when a stage reports a failure.
    // name's last three characters choose XML or CSV.
    void Convert(const std::string& source, const std::string& name = "bench.xml");
    // The configuration of the screen converted last.
    ScreenConfig config;
    // The marker summary of each screen converted, in order.
    std::vector<MarkerSummary> summaries;

private:
    void ConvertScreen(int s);
};

} // namespace vantrel::testing
