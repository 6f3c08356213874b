/*
 * Compares the reader's lookups of parameters, markers and trace tables with XPath queries run on
 * a second parse of the same text. SetUp loads the fixture into both, and each test then puts the
 * same question to the two sides. The fixed values among the comparisons make sure that something
 * is really found, since two empty answers would agree as well.
 */
#include "fixtures.h"
#include "reader/source_reader.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using testing::Fixture;

// The reader's lookups against the selections they stand for, evaluated one by one.
class XmlLookup : public ::testing::Test {
protected:
    void SetUp() override {
        text = Fixture("xml_selection_corner_cases.xml");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can rely on both
        // parses.
        ASSERT_EQ(reader.LoadSourceText("c.xml", text), 0);
        ASSERT_TRUE(document.load_string(text.c_str()));
    }
    // Takes the first match in document order and gives "" when there is none, which is what the
    // reader must return for a missing parameter.
    std::string Select(const std::string& query) const {
        const pugi::xml_node node = document.select_node(query.c_str()).node();
        return node ? node.attribute("Value").value() : "";
    }
    std::string text;
    SourceReader reader;
    pugi::xml_document document;
};

TEST_F(XmlLookup, ParametersAreTheFirstSelectedInDocumentOrder) {
    for (const char* id : {"TITLE", "TP", "CF", "NONE"})
        EXPECT_EQ(reader.GetGeneralParameter(id), Select(std::string("//AnalyserData/Parameter[@Id='") + id + "']"))
            << id;
    EXPECT_EQ(reader.GetGeneralParameter("TP"), "inner tp");
    for (int screen : {0, 1, 2, 3})
        for (const char* id : {"CF", "SP", "RB"}) {
            const std::string query =
                "//AnalyserData/Context[@Nb='" + std::to_string(screen) + "']/Parameter[@Id='" + id + "']";
            EXPECT_EQ(reader.GetScreenParameter(id, screen), Select(query)) << query;
        }
    EXPECT_EQ(reader.GetScreenParameter("SP", 0), "inner sp");
    EXPECT_EQ(reader.GetScreenParameter("RB", 2), "two");
}

TEST_F(XmlLookup, MarkersAndTablesAsTheirSelections) {
    for (int screen : {0, 1})
        for (int number : {1, 2}) {
            const std::string query = "//AnalyserData/Context[@Nb='" + std::to_string(screen) + "']/Marker[@Nb='" +
                                      std::to_string(number) + "']";
            const pugi::xml_node expected = document.select_node(query.c_str()).node();
            // New for each round, so a marker from an earlier one can't pass for this one.
            MarkerTable markers;
            MarkerSummary summary;
            reader.ReadMarkers(markers, screen, summary);
            // The trace name is the Value of the marker's first Parameter child.
            const std::string trace = expected ? expected.child("Parameter").attribute("Value").value() : "";
            // Marker numbers start at 1 and the table's second index at 0, hence number - 1. An
            // entry that no marker filled has screenIndex -1.
            EXPECT_EQ(markers.At(screen, number - 1).screenIndex, expected ? screen : -1) << query;
            EXPECT_EQ(markers.At(screen, number - 1).traceName, trace) << query;
        }
    EXPECT_EQ(reader.CountTraces(0), document.select_nodes("//Context[@Nb='0']/Trace/Table").size());
    EXPECT_EQ(reader.CountTraces(0), 2);
    GeneralInfo info;
    FileCounts counts;
    ASSERT_EQ(reader.ReadGeneralInfo(info, counts), 0);
    EXPECT_EQ(info.model, "TQ5620"); // the first AnalyserData
    EXPECT_EQ(info.title, "outer title");
    EXPECT_EQ(counts.pointsPerTrace, 0); // "inner tp" holds no number
    // This counts tables over the whole document, 4 of them, where CountTraces(0) gave the 2 of
    // screen 0.
    EXPECT_EQ(static_cast<std::size_t>(counts.traceTableCount), document.select_nodes("//Trace/Table").size());
    EXPECT_EQ(counts.traceTableCount, 4);
}

} // namespace
} // namespace vantrel
