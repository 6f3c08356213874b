/*
 * Reads the shipped example files from start to end through SourceReader and checks the values
 * that come out. ReadAll runs the reading steps in a fixed order and gathers their output in one
 * ReadResult, so the tests can compare whole files or look at single values afterwards. The first
 * test holds the XML and CSV forms of one measurement against each other; the other two check a
 * file with two screens and one with digital data.
 */
#include "reader/source_reader.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantrel {
namespace {

std::string Example(const char* name) {
    return std::string(VANTREL_EXAMPLES_DIR) + "/" + name;
}

// Everything the reading steps produce for one file, read in the conversion's order.
struct ReadResult {
    GeneralInfo info;
    FileCounts counts;
    std::vector<ScreenConfig> configs;
    std::vector<MarkerSummary> summaries;
    std::vector<int> traceCounts;
    std::vector<std::vector<double>> levels; // screen by screen, trace by trace
    std::vector<std::string> tableUnits;
    std::vector<std::vector<double>> xValues;
    MarkerTable markers;
    std::vector<std::string> xAxisScales; // "HS" of each screen
};

// The file is loaded before anything is read from it, and the counts from ReadGeneralInfo then set
// the number of screens and the points copied per trace. The checks are EXPECT and not ASSERT
// because a gtest ASSERT can only return from a function of type void.
ReadResult ReadAll(SourceReader& reader, const std::string& path) {
    ReadResult r;
    reader.InitUnitTables();
    EXPECT_EQ(reader.LoadSource(path), 0) << path;
    EXPECT_EQ(reader.ReadGeneralInfo(r.info, r.counts), 0) << reader.ErrorDetail();
    ScreenConfig config;
    // One TraceData serves the X values and the levels of every trace, so each result is copied
    // out before the next read.
    TraceData data;
    for (int s = 0; s < r.counts.screenCount; ++s) {
        EXPECT_EQ(reader.ReadScreenConfig(s, config), 0);
        MarkerSummary summary;
        reader.ReadMarkers(r.markers, s, summary);
        r.xAxisScales.push_back(reader.GetScreenParameter("HS", s));
        const int traces = reader.CountTraces(s);
        reader.ComputeXValues(s, data);
        // Only the first pointsPerTrace entries are copied; what the buffer may hold after them is
        // no part of the result.
        r.xValues.emplace_back(data.xValues.begin(), data.xValues.begin() + r.counts.pointsPerTrace);
        for (int t = 0; t < traces; ++t) {
            reader.ReadTraceLevels(s, t, data);
            r.levels.emplace_back(data.levels.begin(), data.levels.begin() + r.counts.pointsPerTrace);
            // Both units are joined into one text, as in "V/V", so that a single comparison covers
            // them.
            r.tableUnits.push_back(data.tableUnit + "/" + data.screenUnit);
        }
        r.configs.push_back(config);
        r.summaries.push_back(summary);
        r.traceCounts.push_back(traces);
    }
    return r;
}

// Numbers are compared exactly, not within a tolerance: the same measurement must give identical
// doubles from either format.
void ExpectSameConfig(const ScreenConfig& a, const ScreenConfig& b) {
    EXPECT_EQ(a.centerFrequency, b.centerFrequency);
    EXPECT_EQ(a.span, b.span);
    EXPECT_EQ(a.startFrequency, b.startFrequency);
    EXPECT_EQ(a.stopFrequency, b.stopFrequency);
    EXPECT_EQ(a.sweepTime, b.sweepTime);
    EXPECT_EQ(a.resolutionBandwidth, b.resolutionBandwidth);
    EXPECT_EQ(a.videoBandwidth, b.videoBandwidth);
    EXPECT_EQ(a.referenceLevel, b.referenceLevel);
    EXPECT_EQ(a.referenceLevelDisplay, b.referenceLevelDisplay);
    EXPECT_EQ(a.unitCode, b.unitCode);
    EXPECT_EQ(a.unitText, b.unitText);
    EXPECT_EQ(a.logScale, b.logScale);
    EXPECT_EQ(a.divisionScale, b.divisionScale);
    EXPECT_EQ(a.impedance, b.impedance);
}

TEST(Examples, SpectrumAsXmlAndAsCsvReadTheSame) {
    SourceReader xmlReader;
    SourceReader csvReader;
    const ReadResult xml = ReadAll(xmlReader, Example("spectrum_three_traces.xml"));
    const ReadResult csv = ReadAll(csvReader, Example("spectrum_three_traces.csv"));
    EXPECT_EQ(xml.info.model, "TQ5620");
    EXPECT_EQ(csv.info.model, "TQ5620");
    EXPECT_EQ(xml.info.title, "WLAN channel 7 emission");
    EXPECT_EQ(csv.info.title, xml.info.title);
    // The two formats write the date differently, with and without leading zeros, so each is
    // checked against its own text and not against the other.
    EXPECT_EQ(xml.info.measurementDate, "2009-7-3");
    EXPECT_EQ(csv.info.measurementDate, "2009-07-03");
    for (const ReadResult* r : {&xml, &csv}) {
        EXPECT_EQ(r->counts.screenCount, 1);
        EXPECT_EQ(r->counts.traceTableCount, 3);
        EXPECT_EQ(r->counts.pointsPerTrace, 1001);
        EXPECT_EQ(r->traceCounts, std::vector<int>{3});
        EXPECT_EQ(r->summaries[0].markerMode, 1);
        EXPECT_EQ(r->summaries[0].markerCount, 3);
        // Index 500 is the middle of 1001 points, so it must fall on the centre frequency: 2442
        // MHz, which is WLAN channel 7.
        EXPECT_DOUBLE_EQ(r->xValues[0][500], 2442e6);
    }
    ExpectSameConfig(xml.configs[0], csv.configs[0]);
    EXPECT_EQ(xml.levels, csv.levels);
    EXPECT_EQ(xml.tableUnits, csv.tableUnits);
    EXPECT_EQ(xml.xValues, csv.xValues);
    // Goes on past the three markers in use, so that slots 3 to 11 must agree between the formats
    // as well.
    for (int m = 0; m < 12; ++m) {
        const MarkerInfo& a = xml.markers.At(0, m);
        const MarkerInfo& b = csv.markers.At(0, m);
        EXPECT_EQ(a.enabled, b.enabled) << m;
        EXPECT_EQ(a.screenIndex, b.screenIndex) << m;
        EXPECT_EQ(a.traceIndex, b.traceIndex) << m;
        EXPECT_EQ(a.markerPoint, b.markerPoint) << m;
        EXPECT_EQ(a.markerX, b.markerX) << m;
        EXPECT_EQ(a.markerY, b.markerY) << m;
    }
    // The markers sit on the peaks of the traces they name.
    for (int m = 0; m < 3; ++m) {
        const MarkerInfo& marker = xml.markers.At(0, m);
        // The index is used on a vector in the next line, so a negative one has to end the test
        // here.
        ASSERT_GE(marker.traceIndex, 0);
        EXPECT_EQ(xml.levels[marker.traceIndex][marker.markerPoint], marker.markerY) << m;
        EXPECT_DOUBLE_EQ(xml.xValues[0][marker.markerPoint], marker.markerX) << m;
    }
}

TEST(Examples, TwoScreens) {
    SourceReader reader;
    const ReadResult r = ReadAll(reader, Example("two_screens_harmonics_and_burst.xml"));
    ASSERT_EQ(r.counts.screenCount, 2);
    // Screen 0 has two traces and screen 1 has one, which adds up to the three trace tables of the
    // file.
    EXPECT_EQ(r.traceCounts, (std::vector<int>{2, 1}));
    EXPECT_EQ(r.counts.traceTableCount, 3);
    // Screen 0: a logarithmic X axis from 10 MHz to 3 GHz with delta markers.
    EXPECT_EQ(r.xAxisScales[0], "LOG");
    EXPECT_EQ(r.configs[0].startFrequency, 10e6);
    EXPECT_EQ(r.configs[0].stopFrequency, 3e9);
    EXPECT_EQ(r.summaries[0].markerMode, 2);
    EXPECT_EQ(r.summaries[0].markerCount, 2);
    EXPECT_EQ(r.summaries[0].selectedMarker, 2);
    EXPECT_EQ(r.markers.At(0, 1).markerX, 899990000); // relative to the reference marker
    // Screen 1: zero span over 20 ms.
    EXPECT_EQ(r.configs[1].span, 0);
    EXPECT_DOUBLE_EQ(r.configs[1].sweepTime, 0.02);
    // With zero span the X axis is time, so the last of the 1001 points lies at the sweep time of
    // 0.02 s.
    EXPECT_DOUBLE_EQ(r.xValues[1][1000], 0.02);
    EXPECT_EQ(r.markers.At(1, 0).screenIndex, 1);
}

TEST(Examples, DigitalIqTime) {
    SourceReader reader;
    const ReadResult r = ReadAll(reader, Example("digital_iq_time.xml"));
    ASSERT_EQ(r.counts.screenCount, 1);
    // ReadAll leaves the document loaded in the reader, so values that ReadResult does not hold
    // can still be asked for.
    EXPECT_EQ(reader.Digital(0).measurementFunction, "IQ-Time");
    EXPECT_EQ(r.configs[0].unitCode, 10);
    EXPECT_EQ(r.configs[0].unitText, "V");
    EXPECT_EQ(r.configs[0].logScale, AxisScale::Linear);
    EXPECT_EQ(r.tableUnits, (std::vector<std::string>{"V/V", "V/V"}));
    const VerticalRange range = reader.DigitalVerticalRange(0, 1);
    // The range lies evenly about zero, from -0.25 to 0.25, as suits a signal that swings both
    // ways.
    EXPECT_DOUBLE_EQ(range.top, 0.25);
    EXPECT_DOUBLE_EQ(range.bottom, -0.25);
    EXPECT_DOUBLE_EQ(r.xValues[0][1000], 100); // microseconds, as the file gives them
    // The marker does not share the scale of the X values: 18.4e-6 here corresponds to 18.4 on an
    // axis that runs to 100.
    EXPECT_DOUBLE_EQ(r.markers.At(0, 0).markerX, 18.4e-6);
}

} // namespace
} // namespace vantrel
