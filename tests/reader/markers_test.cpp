/*
 * Each scenario is built as text, loaded into a reader and read into a marker table and a summary,
 * which the tests then compare field by field. The parameterised tests run once on XML and once on
 * CSV; their shared Read step loads the text, reads the configuration of screen 0 and then its
 * markers. The CSV-only tests load text directly and call the marker reader without reading the
 * configuration first. They pin down where a value missing from a marker's own block is looked
 * for, and when the search ends in an exception.
 */
#include "reader/source_reader.h"
#include "source_builder.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using testing::SourceBuilder;
using Params = SourceBuilder::Params;

// Writes y under both MKRPOSY and MKRPOSYGUI, so markerY and markerYDisplay come out equal. Tests
// that must tell the two apart list their parameters by hand.
Params MarkerParams(const char* on, const char* trace, const char* index, const char* x, const char* y) {
    return {{"MKRON", on}, {"MKRTRACE", trace}, {"MKRINDEX", index}, {"MKRPOSX", x}, {"MKRPOSY", y}, {"MKRPOSYGUI", y}};
}

class MarkersBoth : public ::testing::TestWithParam<const char*> {
protected:
    // A failed ASSERT leaves only this helper, not the calling test, so the test's own checks
    // still run afterwards, on whatever the objects then hold.
    void Read(const SourceBuilder& source) {
        const std::string kind = GetParam();
        // The form name serves twice: as the extension of the source name and to pick the matching
        // text. The two must agree.
        ASSERT_EQ(reader.LoadSourceText("m." + kind, kind == "xml" ? source.Xml() : source.Csv()), 0);
        ScreenConfig config;
        ASSERT_EQ(reader.ReadScreenConfig(0, config), 0);
        reader.ReadMarkers(markers, 0, summary);
    }
    bool IsCsv() const { return std::string(GetParam()) == "csv"; }
    SourceReader reader;
    MarkerTable markers;
    MarkerSummary summary;
};

// The strings are compared literally in the fixture: anything other than "xml" gets CSV text.
INSTANTIATE_TEST_SUITE_P(Forms, MarkersBoth, ::testing::Values("xml", "csv"));

// Marker n goes to slot n - 1, so markers 1, 3 and 4 fill slots 0, 2 and 3. The gap at marker 2
// shows that slots follow the marker number and not the order of the blocks.
TEST_P(MarkersBoth, NormalMarkers) {
    Read(SourceBuilder()
             .Screen({{"MKRNBON", "3"}, {"MKRDLT", "OFF"}, {"MKRFIX", "ON"}, {"MKRSEL", "4"}})
             .Marker(1, MarkerParams("ON", "A", "500", "1000000000", "-20.5"))
             .Marker(3, MarkerParams("ON", "M", "700.5", "1002000000", "-60"))
             .Marker(4, MarkerParams("OFF", "C", "12", "990000000", "-70"))
             .Marker(11, MarkerParams("ON", "A", "1", "1", "1")));
    EXPECT_EQ(summary.markerMode, 1);
    // The count follows MKRNBON and not the blocks present: with "0" it is 0 even though a marker
    // block exists.
    EXPECT_EQ(summary.markerCount, 3);
    EXPECT_EQ(summary.numberedLabels, kTrue);
    EXPECT_EQ(summary.fixedReference, ReferenceMode::Fixed);
    EXPECT_EQ(summary.referenceMarker, 0);
    // This is the marker number as written in MKRSEL, not the slot, which would be 3.
    EXPECT_EQ(summary.selectedMarker, 4);

    const MarkerInfo& first = markers.At(0, 0);
    EXPECT_EQ(first.enabled, MarkerState::On);
    EXPECT_EQ(first.traceIndex, 0);
    EXPECT_EQ(first.traceName, "A");
    EXPECT_EQ(first.screenIndex, 0);
    EXPECT_EQ(first.markerPoint, 500);
    EXPECT_EQ(first.markerX, 1e9);
    EXPECT_EQ(first.markerY, -20.5);
    EXPECT_EQ(first.markerYDisplay, -20.5);

    EXPECT_EQ(markers.At(0, 1).screenIndex, -1); // marker 2 is absent: its slot stays empty
    // A traceIndex of -1 does not mean an empty slot: the name and point below are still filled
    // in. Empty slots are recognised by screenIndex.
    EXPECT_EQ(markers.At(0, 2).traceIndex, -1);  // on trace "M"
    EXPECT_EQ(markers.At(0, 2).traceName, "M");
    EXPECT_EQ(markers.At(0, 2).markerPoint, 700); // half to even
    EXPECT_EQ(markers.At(0, 3).enabled, MarkerState::Off);
    EXPECT_EQ(markers.At(0, 3).traceIndex, 2);
    EXPECT_EQ(markers.At(0, 3).screenIndex, 0);
    for (int slot = 4; slot < MarkerTable::kSlots; ++slot) // marker 11 is never read
        EXPECT_EQ(markers.At(0, slot).screenIndex, -1) << slot;
}

// In delta mode the count is one lower than MKRNBON: 3 gives 2. "Ref" selects 0, the same value as
// when MKRSEL is absent.
TEST_P(MarkersBoth, DeltaMarkersAndTheReferenceSelection) {
    Read(SourceBuilder()
             .Screen({{"MKRNBON", "3"}, {"MKRDLT", "ON"}, {"MKRSEL", "Ref"}})
             .Marker(1, MarkerParams("ON", "B", "1", "5", "-1")));
    EXPECT_EQ(summary.markerMode, 2);
    EXPECT_EQ(summary.markerCount, 2);
    EXPECT_EQ(summary.selectedMarker, 0);
    EXPECT_EQ(markers.At(0, 0).traceIndex, 1);
}

// The mode is 0 when MKRNBON is 0, yet the block of marker 1 is still read into its slot with its
// own ON state.
TEST_P(MarkersBoth, NoMarkersOnButMarkersPresent) {
    Read(SourceBuilder().Screen({{"MKRNBON", "0"}}).Marker(1, MarkerParams("ON", "A", "1", "5", "-1")));
    EXPECT_EQ(summary.markerMode, 0);
    EXPECT_EQ(summary.markerCount, 0);
    EXPECT_EQ(summary.selectedMarker, 0); // no "MKRSEL"
    EXPECT_EQ(markers.At(0, 0).enabled, MarkerState::On);
}

TEST_P(MarkersBoth, DigitalTimeAxisPositionsAreMicroseconds) {
    // The two time functions scale the position, 250 microseconds becoming 0.00025 seconds, while
    // the other two keep 250. They run in this order on one reader, so a scale kept from an
    // earlier pass would show up in the third case.
    const std::pair<const char*, double> cases[] = {
        {"IQ-Time", 0.00025}, {"Power-Time", 0.00025}, {"PartialFFT", 250}, {"Phase-Freq", 250}};
    for (const auto& [function, x] : cases) {
        Read(SourceBuilder()
                 .Screen({{"DGT_EXE", "ON"}, {"DGT_MEASFUNCTION", function}, {"MKRNBON", "1"}})
                 .Marker(1, MarkerParams("ON", "A", "1", "250", "0.1")));
        EXPECT_DOUBLE_EQ(markers.At(0, 0).markerX, x) << function;
    }
}

TEST_P(MarkersBoth, RereadingAScreenClearsItsSlots) {
    Read(SourceBuilder().Screen({{"MKRNBON", "1"}}).Marker(2, MarkerParams("ON", "A", "1", "5", "-1")));
    // Plants a value in a slot that no marker of this source uses; the second read must set it
    // back to -1 while filling slot 1 from marker 2 again.
    markers.At(0, 11).screenIndex = 7;
    reader.ReadMarkers(markers, 0, summary);
    EXPECT_EQ(markers.At(0, 11).screenIndex, -1);
    EXPECT_EQ(markers.At(0, 1).screenIndex, 0);
    EXPECT_THROW(reader.ReadMarkers(markers, 3, summary), ScreenOutOfRange);
}

// No later block follows marker 1, so the search for MKRPOSX finds nothing and throws. The message
// has to name the missing parameter, hence the catch instead of a plain EXPECT_THROW.
TEST(CsvMarkers, MissingParameterOfAPresentMarkerIsAnError) {
    const std::string csv = SourceBuilder()
                                .Screen({{"MKRNBON", "1"}})
                                .Marker(1, {{"MKRON", "ON"}, {"MKRTRACE", "A"}, {"MKRINDEX", "3"}, {"MKRPOSY", "1"}})
                                .Csv();
    SourceReader reader;
    ASSERT_EQ(reader.LoadSourceText("m.csv", csv), 0);
    MarkerTable markers;
    MarkerSummary summary;
    try {
        reader.ReadMarkers(markers, 0, summary);
        FAIL() << "a marker without MKRPOSX was read";
    } catch (const CsvIndexError& e) {
        EXPECT_NE(std::string(e.what()).find("MKRPOSX"), std::string::npos) << e.what();
    }
}

TEST(CsvMarkers, ValuesMissingInABlockComeFromALaterBlock) {
    // Marker 1 lacks MKRPOSYGUI: the search runs on into marker 2's block. Its state is only
    // looked for in the screen's own section, and marker 10 takes nothing from beyond it.
    const std::string csv =
        SourceBuilder()
            .Screen({{"MKRNBON", "2"}})
            .Marker(1, {{"MKRON", "ON"}, {"MKRTRACE", "A"}, {"MKRINDEX", "3"}, {"MKRPOSX", "1"}, {"MKRPOSY", "1"}})
            .Marker(2, MarkerParams("ON", "B", "4", "2", "-33"))
            .Marker(10, {{"MKRON", "ON"}})
            .Screen({{"MKRNBON", "0"}})
            .Marker(1, MarkerParams("ON", "A", "1", "1", "1"))
            .Csv();
    SourceReader reader;
    ASSERT_EQ(reader.LoadSourceText("m.csv", csv), 0);
    MarkerTable markers;
    MarkerSummary summary;
    // Marker 10 has no MKRTRACE in its section and ends the read with the exception. The slots of
    // markers 1 and 2 were filled before that and keep their values, including the -33 borrowed
    // from marker 2.
    EXPECT_THROW(reader.ReadMarkers(markers, 0, summary), CsvIndexError);
    EXPECT_EQ(markers.At(0, 0).markerYDisplay, -33);
    EXPECT_EQ(markers.At(0, 1).traceIndex, 1);
}

TEST(CsvMarkers, WithoutAContextLineTheSectionIsTheWholeText) {
    // Marker 10 and every marker's state are looked for within the section: here, to the end.
    const std::string csv = "MODEL,TQ5620\r\nMKRNBON,2\r\nMarker Nb,1\r\nMKRTRACE,B\r\nMKRINDEX,4\r\n"
                            "MKRPOSX,2\r\nMKRPOSY,-3\r\nMarker Nb,10\r\nMKRTRACE,C\r\nMKRINDEX,5\r\n"
                            "MKRPOSX,6\r\nMKRPOSY,-7\r\nMKRPOSYGUI,-8\r\nMKRON,ON\r\n";
    SourceReader reader;
    ASSERT_EQ(reader.LoadSourceText("m.csv", csv), 0);
    MarkerTable markers;
    MarkerSummary summary;
    reader.ReadMarkers(markers, 0, summary);
    EXPECT_EQ(summary.markerCount, 2);
    EXPECT_EQ(markers.At(0, 0).traceIndex, 1);
    EXPECT_EQ(markers.At(0, 0).enabled, MarkerState::On); // the state of marker 10's block, the first after it
    // -8 is the MKRPOSYGUI of marker 10, borrowed as the first one after marker 1; its MKRPOSY of
    // -7 is not used for the display value.
    EXPECT_EQ(markers.At(0, 0).markerYDisplay, -8);
    EXPECT_EQ(markers.At(0, 9).traceIndex, 2);
    EXPECT_EQ(markers.At(0, 9).markerYDisplay, -8);
    EXPECT_EQ(markers.At(0, 9).enabled, MarkerState::On);
}

} // namespace
} // namespace vantrel
