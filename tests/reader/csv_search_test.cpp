#include "fixtures.h"
#include "reader/source_reader.h"
#include "source_builder.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using testing::Fixture;

class CsvSearch : public ::testing::Test {
protected:
    void Load(const std::string& text) { ASSERT_EQ(reader.LoadSourceText("source.csv", text), 0); }
    std::int16_t FindKey(std::string_view key, std::int16_t start, std::int16_t end) {
        return reader.CsvFindKey(key, start, end);
    }
    SourceReader reader;
};

// Rows: 0 a, 1 k, 2 b, 3 k, 4 c, 5 k (L = 5 with CR LF line ends).
constexpr const char* kSixRows = "a,0\r\nk,1\r\nb,2\r\nk,3\r\nc,4\r\nk,5\r\n";

TEST_F(CsvSearch, RangeNormalisation) {
    Load(kSixRows);
    struct Case {
        std::int16_t start, end, expected;
    };
    const Case cases[] = {
        {0, 0, 1},                           // end 0 stands for the end of the text
        {-7, -1, 1},                         // so do negative values; a negative start is 0
        {2, 0, 3},   {4, 0, 5},              // the last line of a CR LF file is searched
        {4, 99, 5},                          // an end past the text is the end of the text
        {1, 1, -1},                          // a one-row range is never searched, even on a match
        {5, 5, -1},  {3, 2, -1},             // an empty range
        {2, 3, 3},   {4, 4, -1}, {5, 0, -1}, // from the last row to the end: a single row
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindKey("k", c.start, c.end), c.expected) << c.start << ".." << c.end;
}

TEST_F(CsvSearch, NormalisationWritesBackIntoTheCallersRange) {
    Load(kSixRows);
    std::int16_t start = -3;
    std::int16_t end = 0;
    reader.CsvFindKey("x", start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 5);
    start = 0;
    end = 40;
    reader.CsvFindKey("x", start, end);
    EXPECT_EQ(end, 5);
}

TEST_F(CsvSearch, KeyOnTheLastLineOfACrLfFileIsFound) {
    Load(Fixture("csv_crlf_last_line_key.csv"));
    const CsvTable& table = reader.Document().csvTable;
    ASSERT_EQ(table.Cell(table.LastLine(), 0), "MKRPOSYGUI");
    MarkerTable markers;
    MarkerSummary summary;
    ScreenConfig config;
    ASSERT_EQ(reader.ReadScreenConfig(0, config), 0);
    EXPECT_NO_THROW(reader.ReadMarkers(markers, 0, summary));
    EXPECT_DOUBLE_EQ(markers.At(0, 0).markerYDisplay, -21.5);
    EXPECT_EQ(reader.CsvGeneralValue("MKRPOSYGUI"), "-21.5");
}

TEST_F(CsvSearch, KeyValueSearchContinuesToTheEndOfTheText) {
    // The section of screen 1 comes after that of screen 0: it is found only because the
    // first key search turned the end 0 into the end of the text for the repeats.
    Load(testing::SourceBuilder()
             .General("NBCTXT", "2")
             .Screen({{"CF", "100"}, {"SP", "10"}})
             .Screen({{"CF", "200"}, {"RB", "30"}})
             .Csv());
    EXPECT_EQ(reader.CsvScreenValue("CF", 0), "100");
    EXPECT_EQ(reader.CsvScreenValue("CF", 1), "200");
    EXPECT_EQ(reader.GetScreenParameter("RB", 1), "30");
    std::int16_t start = 0;
    std::int16_t end = 0;
    const std::int16_t row = reader.CsvFindKeyValue("Context Nb", "1", start, end);
    EXPECT_EQ(reader.Document().csvTable.Cell(row, 1), "1");
    EXPECT_EQ(end, reader.Document().CsvLastLine());
}

TEST_F(CsvSearch, ScreenLookupRunsPastItsSection) {
    Load(testing::SourceBuilder().Screen({{"CF", "1"}}).Screen({{"CF", "2"}, {"VB", "3"}}).Csv());
    EXPECT_EQ(reader.CsvScreenValue("VB", 0), "3"); // screen 0 lacks it; screen 1 has it
    EXPECT_EQ(reader.CsvScreenValue("CF", 7), "1"); // no such screen: searched from row 0
    EXPECT_EQ(reader.CsvScreenValue("XX", 0), "");
}

TEST_F(CsvSearch, ValuesAreComparedWithoutTheSearchValuesBlanks) {
    Load("MODEL,TQ5620\r\nContext Nb, 0\r\nCF,1\r\nContext Nb,1\r\nCF,2\r\n");
    std::int16_t start = 0;
    std::int16_t end = 0;
    EXPECT_EQ(reader.CsvFindKeyValue("Context Nb", " 1 ", start, end), 3);
    start = 0;
    end = 0;
    // The cell " 0" is not trimmed, so screen 0 has no section and its lookup starts at row 0.
    EXPECT_EQ(reader.CsvFindKeyValue("Context Nb", "0", start, end), -1);
    EXPECT_EQ(reader.CsvScreenValue("CF", 0), "1");
}

TEST_F(CsvSearch, PrefixSearchAndTheFirstOfDuplicates) {
    Load("X, DAY\r\nDAYS 03,a\r\nCF,1\r\nCF,2\r\n");
    std::int16_t start = 0;
    std::int16_t end = 0;
    EXPECT_EQ(reader.CsvFindPrefix("DAY", 0, start, end), 1);
    start = 0;
    end = 0;
    EXPECT_EQ(reader.CsvFindPrefix("DAY", 1, start, end), -1); // " DAY" does not begin with it
    start = 0;
    end = 0;
    EXPECT_THROW(reader.CsvFindPrefix("DAY", 9, start, end), CsvIndexError);
    EXPECT_EQ(reader.CsvGeneralValue("CF"), "1");
}

} // namespace
} // namespace vantrel
