// The generated reference source must be a file the reader takes whole, in both forms, with
// the records its generator meant.

#include "reference_source.h"

#include "reader/source_reader.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <regex>

namespace vantrel {
namespace {

using bench::ReferenceMeasurement;
using bench::ReferenceOptions;

// from_chars ignores the locale, so the decimal separator is a point everywhere. Text that does
// not start with a number, including empty text, gives 0.
double Number(const std::string& text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// A missing id is recorded as a failure but does not stop the test: the caller gets an empty
// string, which Number turns into 0, and the remaining comparisons still run.
std::string Parameter(const bench::SourceScreen& screen, std::string_view id) {
    for (const auto& p : screen.parameters)
        if (p.id == id)
            return p.value;
    ADD_FAILURE() << "no parameter " << id;
    return {};
}

// What one source file yields, copied out of the reader so that the XML and CSV results can be
// compared. The vectors are indexed by screen, except levels, which is flat with five traces to a
// screen.
struct ReadBack {
    FileCounts counts;
    std::vector<ScreenConfig> configs;
    std::vector<MarkerSummary> summaries;
    std::vector<std::vector<double>> levels; // screen by screen, trace by trace
    std::vector<std::vector<double>> xValues;
    MarkerTable markers;
    std::vector<std::string> xAxisScales; // "HS" of each screen
};

// Uses EXPECT throughout because the ASSERT macros can only return from a void function. After a
// failed step reading therefore continues, and the failures add up.
ReadBack ReadFile(const std::string& path) {
    ReadBack r;
    SourceReader reader;
    reader.InitUnitTables();
    EXPECT_EQ(reader.LoadSource(path), 0) << path;
    GeneralInfo info;
    EXPECT_EQ(reader.ReadGeneralInfo(info, r.counts), 0) << reader.ErrorDetail();
    EXPECT_EQ(info.model, "TQ5620");
    TraceData data;
    for (int s = 0; s < r.counts.screenCount; ++s) {
        ScreenConfig config;
        EXPECT_EQ(reader.ReadScreenConfig(s, config), 0);
        MarkerSummary summary;
        reader.ReadMarkers(r.markers, s, summary);
        r.xAxisScales.push_back(reader.GetScreenParameter("HS", s));
        EXPECT_EQ(reader.CountTraces(s), 5);
        reader.ComputeXValues(s, data);
        // data is reused for each screen and trace, so the values are copied out before the next
        // read. The copy ends at the file's own point count, not at the end of the buffer.
        r.xValues.emplace_back(data.xValues.begin(), data.xValues.begin() + r.counts.pointsPerTrace);
        for (int t = 0; t < 5; ++t) {
            reader.ReadTraceLevels(s, t, data);
            EXPECT_EQ(data.tableUnit, "dBm");
            r.levels.emplace_back(data.levels.begin(), data.levels.begin() + r.counts.pointsPerTrace);
        }
        r.configs.push_back(config);
        r.summaries.push_back(summary);
    }
    return r;
}

void ExpectMatchesMeasurement(const ReadBack& r, const ReferenceMeasurement& m) {
    // Fatal, because the loops below index the read vectors by the generator's screens.
    ASSERT_EQ(r.counts.screenCount, static_cast<int>(m.screens.size()));
    EXPECT_EQ(r.counts.traceTableCount, 5 * r.counts.screenCount);
    EXPECT_EQ(r.counts.pointsPerTrace, m.points);
    for (std::size_t s = 0; s < m.screens.size(); ++s) {
        const auto& screen = m.screens[s];
        const ScreenConfig& c = r.configs[s];
        // Exact equality is intended: the reader must arrive at the same double that Number gets
        // from the generated text.
        EXPECT_EQ(c.centerFrequency, Number(Parameter(screen, "CF")));
        EXPECT_EQ(c.span, Number(Parameter(screen, "SP")));
        EXPECT_EQ(c.resolutionBandwidth, Number(Parameter(screen, "RB")));
        EXPECT_EQ(c.unitText, "dBm");
        EXPECT_EQ(c.logScale, AxisScale::Logarithmic);
        EXPECT_NE(r.xAxisScales[s], "LOG");
        EXPECT_EQ(r.xValues[s].front(), c.startFrequency);
        // The last position may differ by a few units in the last place, whereas the first must
        // equal the start frequency exactly.
        EXPECT_DOUBLE_EQ(r.xValues[s].back(), c.stopFrequency);
        for (std::size_t t = 0; t < 5; ++t) {
            // Trace 3 of screen 2 is found at 2 * 5 + 3 = 13.
            const auto& levels = r.levels[s * 5 + t];
            for (int p = 0; p < m.points; ++p)
                ASSERT_EQ(levels[static_cast<std::size_t>(p)],
                          Number(screen.traces[t].levels[static_cast<std::size_t>(p)]))
                    << "screen " << s << " trace " << t << " point " << p;
        }
    }
    // Ten markers on the first screen, each on a point of its trace; none elsewhere.
    EXPECT_EQ(r.summaries[0].markerMode, 1);
    EXPECT_EQ(r.summaries[0].markerCount, 10);
    for (int slot = 0; slot < 10; ++slot) {
        const MarkerInfo& marker = r.markers.At(0, slot);
        EXPECT_EQ(marker.enabled, MarkerState::On) << slot;
        ASSERT_GE(marker.markerPoint, 0);
        ASSERT_LT(marker.markerPoint, m.points);
        // A marker on "M" uses position 3 among the five traces; others carry their own index. The
        // markers belong to screen 0, so this number indexes r.levels directly, and the check
        // after it keeps a negative one from being used.
        const int trace = marker.traceName == "M" ? 3 : marker.traceIndex;
        ASSERT_GE(trace, 0) << marker.traceName;
        EXPECT_EQ(marker.markerY,
                  r.levels[static_cast<std::size_t>(trace)][static_cast<std::size_t>(marker.markerPoint)]);
        // Positions are whole hertz in the file.
        EXPECT_NEAR(marker.markerX, r.xValues[0][static_cast<std::size_t>(marker.markerPoint)], 0.5);
    }
    for (std::size_t s = 1; s < m.screens.size(); ++s) {
        EXPECT_EQ(r.summaries[s].markerMode, 0);
        // A screenIndex of -1 is how an unfilled slot of the marker table is recognised.
        EXPECT_EQ(r.markers.At(static_cast<std::int32_t>(s), 0).screenIndex, -1);
    }
}

// Binary mode keeps the CR LF pairs as generated; text mode on Windows would add a second CR. The
// temporary stream closes at the end of the statement, so the file is complete before ReadFile
// opens it.
void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(ReferenceSource, ReaderTakesBothFormsWithTheGeneratedRecords) {
    testing::TempDir dir;
    // The two shapes reach the largest accepted values, 3 screens and 1002 points; the refusal
    // test below uses 4 and 1003. The second pass overwrites the files of the first.
    for (const ReferenceOptions options : {ReferenceOptions{3, 101}, ReferenceOptions{1, 1002}}) {
        SCOPED_TRACE(std::to_string(options.screens) + " screens x " + std::to_string(options.points));
        const ReferenceMeasurement m = bench::MakeReferenceMeasurement(options);
        Write(dir.path() / "ref.xml", bench::XmlText(m));
        Write(dir.path() / "ref.csv", bench::CsvText(m));
        const ReadBack xml = ReadFile((dir.path() / "ref.xml").string());
        const ReadBack csv = ReadFile((dir.path() / "ref.csv").string());
        ExpectMatchesMeasurement(xml, m);
        ExpectMatchesMeasurement(csv, m);
        // Beyond matching the generator, both forms must give identical doubles.
        EXPECT_EQ(xml.levels, csv.levels);
        EXPECT_EQ(xml.xValues, csv.xValues);
    }
}

TEST(ReferenceSource, TextsAreCrLfLinesWithTwoDecimalLevels) {
    const ReferenceMeasurement m = bench::MakeReferenceMeasurement({2, 101});
    for (const std::string& text : {bench::XmlText(m), bench::CsvText(m)}) {
        // size() is unsigned, so subtracting 2 from a shorter text would wrap around.
        ASSERT_GE(text.size(), 2u);
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
        for (std::size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 1))
            ASSERT_EQ(text[i - 1], '\r') << "bare line feed at byte " << i;
    }
    // Accepts -87.35, but neither -87.3 nor 1234.00.
    const std::regex level(R"(-?\d{1,3}\.\d\d)");
    for (const auto& screen : m.screens) {
        EXPECT_GE(screen.parameters.size(), 60u);
        for (const auto& trace : screen.traces) {
            for (const auto& text : trace.levels)
                ASSERT_TRUE(std::regex_match(text, level)) << text;
            // A noise floor with peaks well above it, inside the instrument's range.
            std::vector<double> sorted;
            for (const auto& text : trace.levels)
                sorted.push_back(Number(text));
            std::sort(sorted.begin(), sorted.end());
            EXPECT_GT(sorted.front(), -130);
            EXPECT_LT(sorted.back(), 10);
            // The value a tenth of the way up the sorted levels stands for the noise floor: index
            // 10 of 101 points. The highest level must lie more than 30 above it.
            EXPECT_GT(sorted.back() - sorted[sorted.size() / 10], 30);
        }
    }
}

// The third option is the seed: 7 twice gives the same text, and 8 a different one.
TEST(ReferenceSource, SeedDecidesTheBytes) {
    const auto a = bench::XmlText(bench::MakeReferenceMeasurement({3, 101, 7}));
    EXPECT_EQ(a, bench::XmlText(bench::MakeReferenceMeasurement({3, 101, 7})));
    EXPECT_NE(a, bench::XmlText(bench::MakeReferenceMeasurement({3, 101, 8})));
}

// Each entry breaks one limit: too few or too many screens, then too few or too many points.
TEST(ReferenceSource, OptionsOutsideWhatTheReaderHoldsAreRefused) {
    for (const ReferenceOptions options :
         {ReferenceOptions{0, 101}, ReferenceOptions{4, 101}, ReferenceOptions{1, 1}, ReferenceOptions{1, 1003}})
        EXPECT_THROW(bench::MakeReferenceMeasurement(options), std::invalid_argument)
            << options.screens << " x " << options.points;
}

} // namespace
} // namespace vantrel
