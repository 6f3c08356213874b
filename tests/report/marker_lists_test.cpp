/*
 * Checks the marker lists, which WriteMarkersDetails puts on both "Markers Details" and "Report".
 * MarkerHarness loads two screens and fills the marker table by hand, so a test chooses mode,
 * reference and positions without a source that has markers. ExpectList then reads a whole list
 * back, from the title to the empty cell after the last row. The later tests call the two row
 * writers directly, to pin how units, scaling and number formats depend on the level unit, the
 * axis kind, the screen kind and the kind of row.
 */
#include "report/marker_lists.h"

#include "report_checks.h"
#include "screen_harness.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using testing::CellHolds;
using testing::Empty;
using testing::Expected;
using testing::FormatOf;
using testing::IsItalic;

// Markers of screen 1 on a swept dBm screen (or a digital one), set directly in the table.
struct MarkerHarness : testing::ScreenHarness {
    // Screen 0 is swept in both variants and the flag changes screen 1 alone, the one the markers
    // belong to.
    explicit MarkerHarness(bool digitalScreen = false) {
        LoadScreens({testing::SweptSpectrum(), digitalScreen ? testing::DigitalIqTime() : testing::SweptSpectrum()});
        ReadScreen(1);
        screens[1].markerAxis.levelUnit = "dBm";
    }
    // Slots count from 0 but the list shows slot + 1, so slot 2 appears as marker 3. The position
    // is in the base unit: 2442000000 is listed as 2.442 GHz.
    void Enable(int slot, double x, double y) {
        MarkerInfo& m = markers.At(1, slot);
        m.enabled = MarkerState::On;
        m.screenIndex = 1;
        m.markerX = x;
        m.markerY = y;
    }
    MarkerTable markers;
    MarkerSummary summary;
};

// The label is an Expected because marker numbers land as numbers while the closing reference row
// has a text label.
struct ListRow {
    Expected label;
    double x;
    const char* xUnit;
    double y;
    const char* yUnit;
    const char* yFormat;
};

// A list takes five columns from c: label, position, its unit, level, its unit. The title is
// followed by one empty row, so markers start at top + 2.
void ExpectList(excel::Worksheet& sheet, int top, int c, const std::string& title, const std::vector<ListRow>& rows) {
    EXPECT_TRUE(CellHolds(sheet, top, c, title));
    EXPECT_TRUE(IsItalic(sheet, top, c));
    EXPECT_TRUE(CellHolds(sheet, top + 1, c, Empty{}));
    int row = top + 2;
    for (const ListRow& r : rows) {
        SCOPED_TRACE(sheet.Name() + " row " + std::to_string(row));
        EXPECT_TRUE(CellHolds(sheet, row, c, r.label));
        EXPECT_TRUE(IsItalic(sheet, row, c));
        EXPECT_TRUE(CellHolds(sheet, row, c + 1, r.x));
        EXPECT_EQ(FormatOf(sheet, row, c + 1), "0.#########");
        EXPECT_TRUE(CellHolds(sheet, row, c + 2, std::string(r.xUnit)));
        EXPECT_TRUE(CellHolds(sheet, row, c + 3, r.y));
        EXPECT_EQ(FormatOf(sheet, row, c + 3), r.yFormat);
        EXPECT_TRUE(CellHolds(sheet, row, c + 4, std::string(r.yUnit)));
        ++row;
    }
    // The empty label after the last row catches a surplus marker, which a check of the expected
    // rows alone would miss.
    EXPECT_TRUE(CellHolds(sheet, row, c, Empty{})) << "row " << row << " follows the last marker";
}

TEST(MarkerLists, NormalModeOnBothSheets) {
    MarkerHarness h;
    // Mode 1 lists the markers as they stand; mode 2, used in the next test, treats them as
    // offsets from a reference.
    h.summary.markerMode = 1;
    h.Enable(0, 2442000000, -14);
    h.Enable(2, 2431000000, -62.84);
    h.Enable(3, 1500, -71.1);
    h.markers.At(1, 1).screenIndex = 1; // present but off: leaves no gap

    WriteMarkersDetails(h.context, h.summary, h.markers, 1);
    EXPECT_EQ(h.workbook.ActiveSheet().Name(), "Report");
    const std::vector<ListRow> rows = {
        {1.0, 2.442, "GHz", -14, "dBm", "0.00"},
        {3.0, 2.431, "GHz", -62.84, "dBm", "0.00"},
        {4.0, 1.5, "kHz", -71.1, "dBm", "0.00"},
    };
    excel::Worksheet& details = h.Sheet("Markers Details");
    EXPECT_TRUE(CellHolds(details, 1, 1, std::string("Markers Detailed Report")));
    EXPECT_TRUE(details.Cells(1, 1).Font().Bold() && IsItalic(details, 1, 1));
    // On Markers Details the list of screen s starts at row 17 * s + 3, on Report at 17 * s + 9,
    // which gives rows 20 and 26 for screen 1.
    ExpectList(details, 20, 1, "Marker List Screen2", rows);
    // Beside the chart, level with the screen's configuration block.
    ExpectList(h.Sheet("Report"), 26, 10, "Marker List Screen2", rows);
}

TEST(MarkerLists, DeltaModeAddsTheReferenceToOffsetsAndListsTheReferenceAsItIs) {
    for (bool referenceOn : {true, false}) {
        SCOPED_TRACE(referenceOn);
        MarkerHarness h;
        h.summary.markerMode = 2;
        h.summary.referenceMarker = 0;
        h.Enable(0, 1000000, -10);
        h.Enable(1, 2000000, -30);
        // Switching the reference off removes its numbered row and the closing Reference row, yet
        // the other marker still adds its position and level: 1 MHz + 2 MHz = 3 MHz and -10 + -30
        // = -40.
        if (!referenceOn)
            h.markers.At(1, 0).enabled = MarkerState::Off;
        WriteMarkersDetails(h.context, h.summary, h.markers, 1);

        // A position of exactly 1000000 stays in the smaller unit and reads 1000 kHz. The offset
        // row has the unit dB, while the reference rows keep dBm.
        std::vector<ListRow> rows;
        if (referenceOn)
            // The reference's own row shows its position, not twice it.
            rows = {{1.0, 1000, "kHz", -10, "dBm", "0.00"},
                    {2.0, 3, "MHz", -40, "dB", "0.00"},
                    {std::string("Reference"), 1000, "kHz", -10, "dBm", "0.00"}};
        else
            rows = {{2.0, 3, "MHz", -40, "dB", "0.00"}};
        ExpectList(h.Sheet("Markers Details"), 20, 1, "Marker List Screen2", rows);
        ExpectList(h.Sheet("Report"), 26, 10, "Marker List Screen2", rows);
    }
}

TEST(MarkerLists, NoMarkerModeWritesTheTitleAlone) {
    MarkerHarness h;
    h.Enable(0, 1000000, -10);
    WriteMarkersDetails(h.context, h.summary, h.markers, 0);
    // With no rows expected, ExpectList checks the title and that the two cells below it are
    // empty. Screen 0 has its lists at rows 3 and 9.
    ExpectList(h.Sheet("Markers Details"), 3, 1, "Marker List Screen1", {});
    ExpectList(h.Sheet("Report"), 9, 10, "Marker List Screen1", {});
}

// Normal rows rescale volts, watts and hertz to a fitting prefix, 0.0015 V to 1.5 mV for instance.
// Delta rows do so for the spellings "Volts" and "Watts" but leave "V" and "Hz" as they are.
// Levels in decibels get two decimals and the other units three, and a delta in DBM is shown in
// dB.
TEST(MarkerLists, LevelByUnit) {
    struct Case {
        const char* levelUnit;
        bool delta;
        double y; // delta rows add the reference's y, which is 0 here
        double shown;
        const char* unit;
        const char* format;
    } cases[] = {
        {"Volts", false, 0.0015, 1.5, "mV", "0.000"}, {"V", false, 0.0015, 1.5, "mV", "0.000"},
        {"Watts", false, 0.0005, 500, "uW", "0.000"}, {"Hz", false, 1500, 1.5, "kHz", "0.000"},
        {"dBuV", false, 40.5, 40.5, "dBuV", "0.00"},  {"deg", false, 12, 12, "deg", "0.000"},
        {"Volts", true, 0.0015, 1.5, "mV", "0.000"},  {"V", true, 0.0015, 0.0015, "V", "0.000"},
        {"Watts", true, 0.0005, 500, "uW", "0.000"},  {"Hz", true, 1500, 1500, "Hz", "0.000"},
        {"DBM", true, -3, -3, "dB", "0.00"},          {"deg", true, 12, 12, "deg", "0.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.levelUnit) + (c.delta ? " delta" : " normal"));
        MarkerHarness h;
        excel::Worksheet& sheet = h.Sheet("Report");
        ScreenMarkerAxis axis;
        axis.levelUnit = c.levelUnit;
        std::int32_t row = 5;
        if (c.delta)
            WriteDeltaMarkerRow(h.context, sheet, row, 2, "1", 1000, c.y, 0, 0, axis, 1);
        else
            WriteMarkerRow(h.context, sheet, row, 2, "1", 1000, c.y, axis, 1);
        // The writers take the row by reference and move it on by one, which lets a caller stack
        // rows without counting them.
        EXPECT_EQ(row, 6);
        // The row starts at column 2, so its level is in column 5 and the unit in column 6.
        EXPECT_NEAR(sheet.Cells(5, 5).Value().number, c.shown, 1e-12);
        EXPECT_TRUE(CellHolds(sheet, 5, 6, std::string(c.unit)));
        EXPECT_EQ(FormatOf(sheet, 5, 5), c.format);
    }
}

// On a time axis the row uses the screen's factor, and the kind of row decides how. A normal row
// multiplies on a digital screen, 0.002 * 1000 = 2, and divides on a spectrum screen, 0.002 / 1000
// = 0.000002. Delta rows do the opposite. On a frequency axis the factor plays no part.
TEST(MarkerLists, ZeroSpanPositionByScreenKindAndRowKind) {
    // x = 0.002 (the delta rows add a reference x of 0); the time axis shows msec, 1000 per second.
    struct Case {
        const char* name;
        bool zeroSpan, digital, delta;
        double shown;
        const char* unit;
    } cases[] = {
        {"swept", false, false, false, 0.002, "Hz"},
        {"zero span, digital", true, true, false, 2, "msec"},
        {"zero span, spectrum", true, false, false, 0.000002, "msec"},
        {"delta, swept", false, false, true, 0.002, "Hz"},
        {"delta, zero span, spectrum", true, false, true, 2, "msec"},
        {"delta, zero span, digital", true, true, true, 0.000002, "msec"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarkerHarness h(c.digital);
        h.screens[1].xAxis.xUnit = "msec";
        h.screens[1].xAxis.xFactor = 1000;
        ScreenMarkerAxis axis{c.zeroSpan ? XAxisKind::Time : XAxisKind::Frequency, "dBm"};
        excel::Worksheet& sheet = h.Sheet("Report");
        std::int32_t row = 5;
        if (c.delta)
            WriteDeltaMarkerRow(h.context, sheet, row, 1, "1", 0.002, -10, 0, 0, axis, 1);
        else
            WriteMarkerRow(h.context, sheet, row, 1, "1", 0.002, -10, axis, 1);
        EXPECT_NEAR(sheet.Cells(5, 2).Value().number, c.shown, 1e-15);
        EXPECT_TRUE(CellHolds(sheet, 5, 3, std::string(c.unit)));
    }
}

// A normal row on a spectrum screen divides by the time factor, so a zero raises ArithmeticError
// instead of putting an infinite value in the cell.
TEST(MarkerLists, ZeroTimeAxisFactorThrows) {
    MarkerHarness h;
    h.screens[1].xAxis.xFactor = 0;
    ScreenMarkerAxis axis{XAxisKind::Time, "dBm"};
    std::int32_t row = 5;
    EXPECT_THROW(WriteMarkerRow(h.context, h.Sheet("Report"), row, 1, "1", 0.002, -10, axis, 1), ArithmeticError);
}

} // namespace
} // namespace vantrel
