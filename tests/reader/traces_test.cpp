/*
 * Checks how a SourceReader counts the traces of a screen and reads their levels from XML and CSV
 * text, which errors it raises on bad input, and which letter a trace index gets. Most tests share
 * a fixture whose Load hands a text to the reader and then reads the general information and the
 * screen configurations, in that order, before the test makes a trace call. ReadTraceLevels fills
 * the fixture's TraceData, so what one call leaves there is still present at the next one unless
 * the test resets it.
 */
#include "fixtures.h"
#include "reader/source_reader.h"
#include "source_builder.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using testing::SourceBuilder;

using testing::Fixture;

// Counts down from base in steps of one, as text: Levels(3, -10) gives "-10", "-11", "-12".
// Neighbouring points differ, so a level taken from the wrong row shows up.
std::vector<std::string> Levels(int count, int base) {
    std::vector<std::string> levels;
    for (int p = 0; p < count; ++p)
        levels.push_back(std::to_string(base - p));
    return levels;
}

class Traces : public ::testing::Test {
protected:
    // Loads the source and reads what the trace steps depend on: the point count and the
    // screen's configuration.
    void Load(const std::string& path, const std::string& text, int screens = 1) {
        // A failed ASSERT returns from Load alone; the calling test runs on with the failure
        // recorded.
        ASSERT_EQ(reader.LoadSourceText(path, text), 0);
        GeneralInfo info;
        FileCounts counts;
        ASSERT_EQ(reader.ReadGeneralInfo(info, counts), 0) << reader.ErrorDetail();
        // Overwritten for each screen and then dropped: the calls are made for what the reader
        // keeps from them.
        ScreenConfig config;
        for (int s = 0; s < screens; ++s)
            ASSERT_EQ(reader.ReadScreenConfig(s, config), 0);
    }
    // gtest builds a new fixture object for each test, so both members start fresh there, but a
    // second Load within one test reuses them.
    SourceReader reader;
    TraceData data;
};

TEST_F(Traces, XmlPointsAreFoundByTheirPointText) {
    Load("a.xml", Fixture("xml_item_missing_point7.xml"));
    ASSERT_EQ(reader.CountTraces(0), 1);
    reader.ReadTraceLevels(0, 0, data);
    // The -200 at index 7 is the level given to a point without an Item, the same fallback the
    // next test uses when its query finds nothing.
    const double expected[] = {-0.5, -1, -2, -3, -4, -5, -6, -200, -8, -9};
    for (int p = 0; p < 10; ++p) {
        EXPECT_EQ(data.levels[p], expected[p]) << p;
        EXPECT_EQ(data.levelsCopy[p], expected[p]) << p;
    }
    EXPECT_EQ(data.levels[10], 0); // past the point count nothing is written
    EXPECT_EQ(data.tableUnit, "dBm");
    EXPECT_EQ(data.screenUnit, "dBm");
}

TEST_F(Traces, XmlPointLookupMatchesOneSelectionPerPoint) {
    const std::string text = Fixture("xml_item_missing_point7.xml");
    Load("a.xml", text);
    reader.ReadTraceLevels(0, 0, data);
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(text.c_str()));
    // A second, separate parse of the same text, so the expected levels don't pass through the
    // reader's own lookup.
    const pugi::xml_node table = document.select_node("//Context[@Nb='0']/Trace/Table").node();
    for (int p = 0; p < 10; ++p) {
        const std::string query = "Item[@Point='" + std::to_string(p) + "']";
        // The node is empty when nothing matches and then counts as false, which selects -200 on
        // the next line.
        const pugi::xml_node item = table.select_node(query.c_str()).node();
        const double level = item ? ParseNumber(item.attribute("Lvl").value()) : -200;
        EXPECT_EQ(data.levels[p], level) << query;
    }
}

TEST_F(Traces, XmlTablesOfEachScreenInDocumentOrder) {
    Load("a.xml",
         SourceBuilder()
             .General("TP", "2")
             .Screen()
             .Trace("dBm", {"1", "2"})
             .Trace("dBuV", {"3", "4"})
             .Trace("dBm", {"5", "6"})
             .Screen()
             .Xml(),
         2);
    // Screen 0 has three tables, screen 1 was built without any and screen 7 does not exist. The
    // last two both count as 0, with no error.
    EXPECT_EQ(reader.CountTraces(0), 3);
    EXPECT_EQ(reader.CountTraces(1), 0);
    EXPECT_EQ(reader.CountTraces(7), 0);
    // Tables are numbered from 0 in document order, so trace 1 is the dBuV table with levels 3 and
    // 4.
    reader.ReadTraceLevels(0, 1, data);
    EXPECT_EQ(data.tableUnit, "dBuV");
    EXPECT_EQ(data.levels[1], 4);
    // One past the last table: this throws instead of leaving the levels unset without notice.
    EXPECT_THROW(reader.ReadTraceLevels(0, 3, data), XmlStructureError);
}

TEST_F(Traces, XmlMissingAttributesAreErrors) {
    // Opens screen 0 and its first Trace with a point count of 2, so both Items of the first table
    // are among the points to be read.
    const std::string head = "<AnalyserData Model=\"TQ5620\" Year=\"1\" Month=\"1\" Day=\"1\">"
                             "<Parameter Id=\"TP\" Value=\"2\"/><Context Nb=\"0\"><Trace>";
    Load("a.xml", head +
                      "<Table Unit=\"dBm\"><Item Point=\"0\" Lvl=\"1\"/><Item Point=\"1\"/></Table>"
                      "</Trace><Trace><Table><Item Point=\"0\" Lvl=\"1\"/></Table></Trace></Context></AnalyserData>");
    EXPECT_THROW(reader.ReadTraceLevels(0, 0, data), XmlStructureError); // Item without Lvl
    EXPECT_THROW(reader.ReadTraceLevels(0, 1, data), XmlStructureError); // Table without Unit
}

TEST_F(Traces, CsvTracesByTheirStartRows) {
    const std::string csv = SourceBuilder()
                                .General("NBCTXT", "2")
                                .General("TP", "3")
                                .Screen({{"AUNITS", "dBm"}})
                                .Trace("dBm", Levels(3, -10))
                                .Trace("dBuV", Levels(3, -20))
                                .Trace("dBm", Levels(3, -30))
                                .Screen({{"AUNITS", "Volts"}})
                                .Trace("Volts", Levels(3, 5))
                                .Csv();
    Load("a.csv", csv, 2);
    ASSERT_EQ(reader.CountTraces(0), 3);
    const auto rows = reader.TraceStartRows();
    const CsvTable& table = reader.Document().csvTable;
    for (int t = 0; t < 3; ++t)
        EXPECT_EQ(table.Cell(rows[t], 0), "Trace Nb") << t;
    // The file has four traces, yet entry 3 is -1: the list covers screen 0 alone, and -1 marks an
    // unused entry.
    EXPECT_EQ(rows[3], -1);
    // This trace came from Levels(3, -20), so points 0 and 2 are -20 and -22. Its unit is its own,
    // while the screen unit still comes from AUNITS.
    reader.ReadTraceLevels(0, 1, data);
    EXPECT_EQ(data.tableUnit, "dBuV");
    EXPECT_EQ(data.screenUnit, "dBm");
    EXPECT_EQ(data.levels[0], -20);
    EXPECT_EQ(data.levels[2], -22);
    reader.ReadTraceLevels(0, 2, data); // the last trace of a section ends with it
    EXPECT_EQ(data.levels[2], -32);

    ASSERT_EQ(reader.CountTraces(1), 1);
    // Trace numbers begin again at 0 in each screen. This is the fourth trace of the file, and its
    // point 2 is 5 - 2 = 3.
    reader.ReadTraceLevels(1, 0, data);
    EXPECT_EQ(data.tableUnit, "Volts");
    EXPECT_EQ(data.levels[2], 3);
}

TEST_F(Traces, CsvTraceWithoutFirstPointLineStoresNothing) {
    Load("a.csv", "MODEL,TQ5620\r\nDAY 1,2009,07\r\nTP,2\r\nContext Nb,0\r\nTrace Nb,0\r\nPoint,1,,5\r\n"
                  "Trace Nb,1\r\nTable,,,dBm\r\nPoint,0,,7\r\nPoint,1,,8\r\n");
    ASSERT_EQ(reader.CountTraces(0), 2);
    // Values set beforehand show that the read of trace 0 neither stores nor clears anything.
    data.levels[0] = 42;
    data.tableUnit = "before";
    reader.ReadTraceLevels(0, 0, data);
    EXPECT_EQ(data.levels[0], 42);
    EXPECT_EQ(data.tableUnit, "before");
    reader.ReadTraceLevels(0, 1, data);
    EXPECT_EQ(data.levels[1], 8);
}

TEST_F(Traces, CsvPointsAreTakenByPosition) {
    // The second point line says "Marker" in field 0: the level is read all the same, and the
    // point rows may run past the table.
    Load("a.csv", "MODEL,TQ5620\r\nDAY 1,2009,07\r\nTP,3\r\nContext Nb,0\r\nTrace Nb,0\r\nTable,,,dBm\r\n"
                  "Point,0,,1\r\nMarker,1,,2\r\n");
    ASSERT_EQ(reader.CountTraces(0), 1);
    // TP asks for three points but the text ends after two, so the third point throws.
    EXPECT_THROW(reader.ReadTraceLevels(0, 0, data), CsvIndexError);
    // Levels stored before the throw stay in data.
    EXPECT_EQ(data.levels[1], 2);
}

TEST_F(Traces, CsvScreenHoldsAtMostTenTraces) {
    SourceBuilder ten = SourceBuilder().General("TP", "1").Screen();
    for (int t = 0; t < 10; ++t)
        ten.Trace("dBm", {std::to_string(t)});
    Load("a.csv", ten.Csv());
    EXPECT_EQ(reader.CountTraces(0), 10);
    // Even with ten traces there is an entry 10, and it holds the -1 mark.
    EXPECT_EQ(reader.TraceStartRows()[10], -1);
    reader.ReadTraceLevels(0, 9, data);
    EXPECT_EQ(data.levels[0], 9);
    EXPECT_THROW(reader.ReadTraceLevels(0, 10, data), TraceLimitError);

    // The builder still holds its ten traces, so this makes eleven, and counting alone already
    // throws.
    Load("a.csv", ten.Trace("dBm", {"10"}).Csv());
    EXPECT_THROW(reader.CountTraces(0), TraceLimitError);
}

TEST_F(Traces, PointCountLimits) {
    for (const char* kind : {"xml", "csv"}) {
        const SourceBuilder zero = SourceBuilder().General("TP", "0").Screen().Trace("dBuV", {"1"});
        // Comparing with a std::string compares characters; two const char pointers would compare
        // addresses.
        Load(std::string("a.") + kind, kind == std::string("xml") ? zero.Xml() : zero.Csv());
        // Clears what the previous round left, so the empty screen unit below is the result of
        // this read.
        data = TraceData();
        reader.ReadTraceLevels(0, 0, data);
        EXPECT_EQ(data.tableUnit, "dBuV") << kind; // only the unit is set
        EXPECT_EQ(data.screenUnit, "") << kind;

        const SourceBuilder large = SourceBuilder().General("TP", "1003").Screen().Trace("dBm", Levels(1003, 0));
        Load(std::string("a.") + kind, kind == std::string("xml") ? large.Xml() : large.Csv());
        // A point count of 1003 is refused by the level read and by the x values alike, in both
        // formats.
        EXPECT_THROW(reader.ReadTraceLevels(0, 0, data), TraceLimitError) << kind;
        EXPECT_THROW(reader.ComputeXValues(0, data), TraceLimitError) << kind;
    }
}

TEST(TraceLetter, NamesTracesAToO) {
    // Indexes 0 to 4 have letters of their own; 5 and -1, just outside that range, fall back to
    // "A".
    const std::pair<int, const char*> cases[] = {{0, "A"}, {1, "B"}, {2, "C"}, {3, "M"}, {4, "O"}, {5, "A"}, {-1, "A"}};
    for (const auto& [trace, letter] : cases)
        EXPECT_EQ(TraceLetter(trace), letter) << trace;
}

} // namespace
} // namespace vantrel
