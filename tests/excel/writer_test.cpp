// The package writer: element writers against exact text, written parts parsed back,
// determinism, and saving that never leaves a damaged file.
#include "excel/application.h"
#include "excel/error.h"
#include "excel/xlsx/chart_part.h"
#include "excel/xlsx/drawing_part.h"
#include "excel/xlsx/package.h"
#include "excel/xlsx/worksheet_part.h"
#include "excel/xlsx/xml_writer.h"
#include "sample_books.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <thread>

namespace vantrel::excel {
namespace {

namespace fs = std::filesystem;
using xlsx::XmlWriter;

// Runs write against a fresh writer that appends to a local string, so each table row is compared
// with just the text it produced.
std::string Written(const std::function<void(XmlWriter&)>& write) {
    std::string out;
    XmlWriter w(out);
    write(w);
    return out;
}

TEST(XmlWriter, EscapesTextAndFormatsNumbersOnce) {
    struct Row {
        const char* what;
        std::function<void(XmlWriter&)> write;
        std::string expected;
    };
    // Quotes are escaped in attributes but left alone in text. A tab or line break in an attribute
    // must become a character reference, because an XML parser would otherwise read it back as a
    // space. Each byte that is no valid UTF-8 gives one replacement character, so the stray \xff
    // and the cut-off \xc3 give two while the "(" after them survives.
    const Row rows[] = {
        {"empty element", [](XmlWriter& w) { w.Start("a").End("a"); }, "<a/>"},
        {"nested",
         [](XmlWriter& w) {
             w.Start("a");
             w.Val("b", 3);
             w.End("a");
         },
         "<a><b val=\"3\"/></a>"},
        {"markup", [](XmlWriter& w) { w.Leaf("t", "a<b & c>d\"e"); }, "<t>a&lt;b &amp; c&gt;d\"e</t>"},
        {"attribute quotes and breaks", [](XmlWriter& w) { w.Start("a").Attr("v", "x\"y\tz\n").End("a"); },
         "<a v=\"x&quot;y&#9;z&#10;\"/>"},
        {"control characters dropped",
         [](XmlWriter& w) {
             // The literal is split because a "b" straight after \x1f would be read as another hex
             // digit. The length of 6 counts a, the two control characters, b, CR and LF. The CR
             // is written as a reference since parsers turn a bare one into a line feed.
             w.Leaf("t", std::string("a\x01\x1f"
                                     "b\r\n",
                                     6));
         },
         "<t>ab&#13;\n</t>"},
        {"invalid UTF-8 replaced", [](XmlWriter& w) { w.Leaf("t", "a\xff\xc3(b"); },
         "<t>a\xEF\xBF\xBD\xEF\xBF\xBD(b</t>"},
        {"non-characters dropped",
         [](XmlWriter& w) {
             // The bytes are U+FFFE, which is well-formed UTF-8 but not allowed in XML, so it is
             // dropped rather than replaced. The split again keeps the "b" out of the hex escape.
             w.Leaf("t", "a\xEF\xBF\xBE"
                         "b");
         },
         "<t>ab</t>"},
        {"Japanese kept", [](XmlWriter& w) { w.Leaf("t", "測定 𝄞"); }, "<t>測定 𝄞</t>"},
        {"shortest doubles",
         [](XmlWriter& w) {
             // The spaces go in through Raw because Number adds no separator of its own.
             w.Number(0.1);
             w.Raw(" ");
             w.Number(-1e-7);
             w.Raw(" ");
             w.Number(1e21);
         },
         "0.1 -1e-07 1e+21"},
        {"negative zero", [](XmlWriter& w) { w.Number(-0.0); }, "0"},
        {"round trip", [](XmlWriter& w) { w.Number(1.0 / 3); }, "0.3333333333333333"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(Written(r.write), r.expected) << r.what;
}

// Numbers take a cheaper road when they are short decimals; the text must be the general
// shortest one whatever the road: decimals of one to five places around the limits of that
// road, the exponent forms it must leave alone, and values that are no short decimal.
TEST(XmlWriter, NumbersHaveTheShortestTextOnEveryRoad) {
    // The reference result: to_chars without a precision gives the shortest text that reads back
    // as the same double. That needs at most 24 characters, so the buffer of 32 cannot run out.
    auto general = [](double v) {
        char buf[32];
        return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
    };
    // Hand-picked edges: 0.1 + 0.2 needs 17 digits, 999999999.9999 has four decimals and
    // 999999999.99995 five, 1e9 sits next to 1e9 - 1, and 4503599627370497 is 2^52 + 1, where
    // doubles have no fractional part left.
    std::vector<double> values = {0.1 + 0.2,
                                  1e-5,
                                  5e-5,
                                  0.0001,
                                  0.00015,
                                  0.001,
                                  1e5,
                                  1e6,
                                  12e5,
                                  123000,
                                  1e8,
                                  999999999.9999,
                                  -999999999.9999,
                                  999999999.99995,
                                  1e9,
                                  -1e9,
                                  1e9 - 1,
                                  123456789.1234,
                                  0.5,
                                  1.0 / 3,
                                  2.5e-3,
                                  4503599627370497.0,
                                  1e300,
                                  -4e-300};
    // The fixed seed makes a failure repeatable with the same standard library.
    std::mt19937_64 random(7);
    for (int places = 1; places <= 5; ++places) {
        const double scale = std::pow(10.0, places);
        // Small decimals of both signs, zero included. Numerator and scale are exact, so the
        // quotient is the double nearest to the decimal: 1234 with two places gives 12.34.
        for (long long k = -3000; k <= 3000; ++k)
            values.push_back(static_cast<double>(k) / scale);
        // The bounds grow with the scale so that the quotients cover about plus or minus 1e9 for
        // each number of places. At five places the numerator stays below 1e14, which a double
        // still holds exactly.
        std::uniform_int_distribution<long long> units(-999999999LL * static_cast<long long>(scale),
                                                       999999999LL * static_cast<long long>(scale));
        for (int i = 0; i < 20000; ++i)
            values.push_back(static_cast<double>(units(random)) / scale);
    }
    // Whole numbers at and beside each power of ten, plus multiples with trailing zeros, where
    // plain and exponent forms compete for the shorter text. The first power also yields 0 and,
    // with the negative sign, -0.0.
    for (long long power = 1; power <= 1000000000LL; power *= 10)
        for (long long near : {power - 1, power, power + 1, 3 * power, 12 * power})
            for (double sign : {1.0, -1.0})
                values.push_back(sign * static_cast<double>(near));
    // Reaches past 1e9 on both sides, with values that mostly have no short decimal form.
    std::uniform_real_distribution<double> any(-2e9, 2e9);
    for (int i = 0; i < 20000; ++i)
        values.push_back(any(random));
    // Some 150,000 values are checked, so only the first ten mismatches are reported. The counter
    // moves only on a mismatch, because && skips it otherwise.
    int wrong = 0;
    for (const double v : values) {
        std::string text;
        xlsx::AppendNumber(text, v);
        // to_chars would give "-0" for negative zero, while the writer is expected to give "0"; v
        // == 0 holds for both zeros.
        const std::string expected = v == 0 ? "0" : general(v);
        if (text != expected && ++wrong <= 10)
            ADD_FAILURE() << "value " << expected << " written as " << text;
    }
}

// Cell text keeps what the XML writer would drop, by turning it into _xHHHH_ with the character's
// code in hex.
TEST(XmlWriter, CellTextEscapesWhatXmlCannotCarry) {
    // The length of 7 covers the whole literal, with the \x01 split from the "b" that would extend
    // it. Tab and line feed are legal in XML text and pass unchanged.
    EXPECT_EQ(xlsx::EncodeCellText(std::string("a\x01"
                                               "b\tc\nd",
                                               7)),
              "a_x0001_b\tc\nd");
    // Text that already looks like an escape gets its first underscore encoded; otherwise a reader
    // would turn _x0041_ into "A".
    EXPECT_EQ(xlsx::EncodeCellText("keep _x0041_ literal"), "keep _x005F_x0041_ literal");
    // Only four hex digits between _x and _ form an escape, so these two need no protection.
    EXPECT_EQ(xlsx::EncodeCellText("_x12_ and _xZZZZ_"), "_x12_ and _xZZZZ_");
    EXPECT_EQ(xlsx::EncodeCellText("\r"), "_x000D_");
}

// Compares exact text rather than parsed nodes, because the chart schema prescribes the order of
// child elements and a parsed query would not notice a swap.
TEST(ChartElements, WriteInSchemaOrder) {
    Application app;
    Workbook& wb = app.Workbooks().Add();
    Worksheet& ws = wb.Worksheets(1);
    // The space forces quotes around the name in a reference, and the quotes inside it must be
    // doubled there.
    ws.SetName("Raw 'D' Data");
    Chart chart(wb);
    Axis& x = chart.Axes(AxisType::Category);
    Axis& y = chart.Axes(AxisType::Value);
    x.SetMaximumScale(10000);
    x.SetMinimumScale(10);
    x.SetScaleType(ScaleType::Logarithmic);
    // SetCrosses is not called on this axis, unlike on y below; the position alone must be enough
    // to produce crossesAt.
    x.SetCrossesAt(10);
    y.SetMinimumScale(-100);
    y.SetMaximumScale(0);
    y.SetCrosses(AxisCrosses::Custom);
    y.SetCrossesAt(-100);
    y.SetMajorUnit(10);
    y.SetMajorTickMark(TickMark::Cross);
    y.SetTickLabelPosition(TickLabelPosition::None);
    y.TickLabels().SetNumberFormat("0.0");
    y.SetHasMajorGridlines(true);
    y.MajorGridlines().Border().SetColor(Rgb(255, 250, 205));
    Point diamond;
    diamond.SetMarkerStyle(MarkerStyle::Diamond);
    diamond.SetMarkerSize(6);
    diamond.SetMarkerForegroundColor(Rgb(0, 255, 255));
    diamond.SetMarkerBackgroundColor(Rgb(255, 0, 0));
    Point star;
    // Given as plain numbers where the diamond uses the enumeration; this style and the colour
    // index below must come out as "star" and as a:noFill.
    star.SetMarkerStyle(5);
    star.SetMarkerSize(6);
    star.SetMarkerForegroundColor(Rgb(255, 0, 255));
    star.SetMarkerBackgroundColorIndex(-4142);
    Point plain;
    // No size is set, so the expected text shows the default of 5.
    plain.SetMarkerStyle(MarkerStyle::Square);
    Border trace;
    trace.SetColor(Rgb(0, 0, 255));
    trace.SetWeight(BorderWeight::Medium);
    // Shared by both axis rows of the table. Font sizes are in hundredths of a point, so 800 is 8
    // points.
    const std::string txPr = "<c:txPr><a:bodyPr/><a:lstStyle/><a:p><a:pPr><a:defRPr sz=\"800\"/></a:pPr>"
                             "<a:endParaRPr lang=\"en-US\"/></a:p></c:txPr>";
    struct Row {
        const char* what;
        std::function<void(XmlWriter&)> write;
        std::string expected;
    };
    // In the axis rows the last two arguments are the axis's own id and that of the axis it
    // crosses. Where the Y axis stands is a setting of the X axis, which is why WriteValueAxis
    // takes both: y itself crosses at -100, yet its element is expected to say 10.
    const Row rows[] = {
        {"log scaling: max before min", [&](XmlWriter& w) { xlsx::WriteScaling(w, x); },
         "<c:scaling><c:logBase val=\"10\"/><c:orientation val=\"minMax\"/><c:max val=\"10000\"/><c:min val=\"10\"/>"
         "</c:scaling>"},
        {"automatic scaling", [&](XmlWriter& w) { xlsx::WriteScaling(w, Axis(chart, AxisType::Value)); },
         "<c:scaling><c:orientation val=\"minMax\"/></c:scaling>"},
        {"Y axis: crossing of the X axis stored here", [&](XmlWriter& w) { xlsx::WriteValueAxis(w, y, x, 2, 1); },
         "<c:valAx><c:axId val=\"2\"/><c:scaling><c:orientation val=\"minMax\"/><c:max val=\"0\"/><c:min val=\"-100\"/>"
         "</c:scaling><c:delete val=\"0\"/><c:axPos val=\"l\"/><c:majorGridlines><c:spPr><a:ln w=\"9525\"><a:solidFill>"
         "<a:srgbClr val=\"FFFACD\"/></a:solidFill></a:ln></c:spPr></c:majorGridlines>"
         "<c:numFmt formatCode=\"0.0\" sourceLinked=\"0\"/><c:majorTickMark val=\"cross\"/><c:minorTickMark "
         "val=\"none\"/>"
         "<c:tickLblPos val=\"none\"/>" +
             txPr +
             "<c:crossAx val=\"1\"/><c:crossesAt val=\"10\"/>"
             "<c:crossBetween val=\"midCat\"/><c:majorUnit val=\"10\"/></c:valAx>"},
        {"Y axis crossing a logarithmic X axis at 0: at the X axis's minimum, which is where it begins",
         [&](XmlWriter& w) {
             // A chart of its own keeps the shared x and y unchanged for the other rows. Zero has
             // no place on a logarithmic scale, so no crossesAt with 0 may be written.
             Chart fromZero(wb);
             Axis& logX = fromZero.Axes(AxisType::Category);
             logX.SetScaleType(ScaleType::Logarithmic);
             logX.SetCrossesAt(0);
             xlsx::WriteValueAxis(w, fromZero.Axes(AxisType::Value), logX, 2, 1);
         },
         "<c:valAx><c:axId val=\"2\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling><c:delete val=\"0\"/>"
         "<c:axPos val=\"l\"/><c:numFmt formatCode=\"General\" sourceLinked=\"1\"/><c:majorTickMark val=\"out\"/>"
         "<c:minorTickMark val=\"none\"/><c:tickLblPos val=\"nextTo\"/>" +
             txPr + "<c:crossAx val=\"1\"/><c:crosses val=\"min\"/><c:crossBetween val=\"midCat\"/></c:valAx>"},
        {"point marker with fill: the fill in the marker, the point's shape the series line alone",
         [&](XmlWriter& w) { xlsx::WriteDataPoint(w, 10, diamond, ChartType::XYScatterLinesNoMarkers, trace); },
         "<c:dPt><c:idx val=\"10\"/><c:marker><c:symbol val=\"diamond\"/><c:size val=\"6\"/><c:spPr><a:solidFill>"
         "<a:srgbClr val=\"FF0000\"/></a:solidFill><a:ln w=\"9525\"><a:solidFill><a:srgbClr val=\"00FFFF\"/>"
         "</a:solidFill></a:ln></c:spPr></c:marker><c:bubble3D val=\"0\"/><c:spPr>"
         "<a:ln w=\"25400\"><a:solidFill><a:srgbClr val=\"0000FF\"/>"
         "</a:solidFill></a:ln></c:spPr></c:dPt>"},
        {"point marker without fill on a chart of markers only: no line",
         [&](XmlWriter& w) { xlsx::WriteDataPoint(w, 0, star, ChartType::XYScatter, Border()); },
         "<c:dPt><c:idx val=\"0\"/><c:marker><c:symbol val=\"star\"/><c:size val=\"6\"/><c:spPr><a:noFill/>"
         "<a:ln w=\"9525\"><a:solidFill><a:srgbClr val=\"FF00FF\"/></a:solidFill></a:ln></c:spPr></c:marker>"
         "<c:bubble3D val=\"0\"/><c:spPr><a:ln><a:noFill/></a:ln></c:spPr></c:dPt>"},
        {"point of an automatic series with nothing of its own: no shape properties",
         [&](XmlWriter& w) { xlsx::WriteDataPoint(w, 3, plain, ChartType::XYScatterLines, Border()); },
         "<c:dPt><c:idx val=\"3\"/><c:marker><c:symbol val=\"square\"/><c:size val=\"5\"/></c:marker>"
         "<c:bubble3D val=\"0\"/></c:dPt>"},
        {"series without markers", [&](XmlWriter& w) { xlsx::WriteMarker(w, MarkerStyle::None, 5, nullptr); },
         "<c:marker><c:symbol val=\"none\"/></c:marker>"},
        {"title", [&](XmlWriter& w) { xlsx::WriteTitle(w, "Level (dBm)", true, 1000); },
         "<c:title><c:tx><c:rich><a:bodyPr rot=\"-5400000\" vert=\"horz\"/><a:lstStyle/><a:p><a:pPr>"
         "<a:defRPr sz=\"1000\" b=\"1\"/></a:pPr><a:r><a:rPr lang=\"en-US\" sz=\"1000\" b=\"1\"/><a:t>Level (dBm)</a:t>"
         "</a:r></a:p></c:rich></c:tx><c:overlay val=\"0\"/></c:title>"},
        {"reference with quoted sheet name",
         [&](XmlWriter& w) {
             // The fields are sheet id, first row, first column, last row and last column, counted
             // from 1: column 6 is F.
             w.Raw(xlsx::RangeFormula(wb, {ws.Id(), 12, 6, 1013, 6}));
         },
         "'Raw ''D'' Data'!$F$12:$F$1013"},
        {"reference to a deleted sheet",
         [&](XmlWriter& w) {
             // No sheet in this workbook has the id 999, and the reference must still be valid
             // formula text.
             w.Raw(xlsx::RangeFormula(wb, {999, 1, 1, 2, 1}));
         },
         "#REF!"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(Written(r.write), r.expected) << r.what;
}

TEST(SheetElements, ColumnsAnchorsAndReferences) {
    std::string ref;
    // Row comes before column here and both are counted from 0, so 1012, 25 is Z1013. The last
    // call is the final cell of a sheet with 1048576 rows and 16384 columns.
    xlsx::AppendCellReference(ref, 0, 0);
    ref += ' ';
    xlsx::AppendCellReference(ref, 1012, 25);
    ref += ' ';
    xlsx::AppendCellReference(ref, 1048575, 16383);
    EXPECT_EQ(ref, "A1 Z1013 XFD1048576");
    // This one counts from 1, and a range of a single cell shrinks to one address without a colon.
    EXPECT_EQ(AbsoluteAddress(5, 2, 5, 2), "$B$5");
    EXPECT_EQ(AbsoluteAddress(1, 27, 1048576, 16384), "$AA$1:$XFD$1048576");

    Application app;
    Workbook& wb = app.Workbooks().Add();
    Worksheet& ws = wb.Worksheets(1);
    // Three cases follow: a width with a style, an untouched column B that must produce no col
    // element, and a style without a width. A width of 18 characters makes 131 pixels, written as
    // 131 / 7 cut to a multiple of 1/256, which is 18.7109375.
    ws.Columns(1).SetColumnWidth(18);
    ws.Columns(1).Font().SetItalic(true);
    ws.Columns(3).Font().SetBold(true);
    xlsx::StyleTable styles(wb.Formats());
    // Column C has only a font, so its default width is written without customWidth. The style
    // numbers follow the order in which the columns are met, 0 being the default.
    EXPECT_EQ(Written([&](XmlWriter& w) { xlsx::WriteCols(w, ws, styles); }),
              "<cols><col min=\"1\" max=\"1\" width=\"18.7109375\" style=\"1\" customWidth=\"1\"/>"
              "<col min=\"3\" max=\"3\" width=\"9.140625\" style=\"2\"/></cols>");

    // Column A 131 px, others 64 px; rows 15 pt. A point 213.75 pt right, 120 pt down lies in
    // column D (index 3), 22.5 pt in; row 9 (index 8) at its top.
    xlsx::CellAnchor a = xlsx::AnchorAt(ws, 213.75 * 12700, std::int64_t{120} * 12700);
    EXPECT_EQ(a.column, 3);
    // Computed in whole numbers: 213.75 points are 855 quarters, 855 * 12700 / 4 = 2714625 EMU.
    // Columns A to C take 259 pixels of 9525 EMU, 2466975, which leaves the 247650 expected in the
    // XML below.
    EXPECT_EQ(a.columnOffset, (213 * 4 + 3) * 12700 / 4 - (131 + 64 + 64) * 9525);
    // 120 points are exactly eight rows of 15. A position on a boundary belongs to the row that
    // starts there, with offset 0, not to the end of the row above.
    EXPECT_EQ(a.row, 8);
    EXPECT_EQ(a.rowOffset, 0);
    EXPECT_EQ(Written([&](XmlWriter& w) { xlsx::WriteAnchorCell(w, "xdr:from", a); }),
              "<xdr:from><xdr:col>3</xdr:col><xdr:colOff>247650</xdr:colOff><xdr:row>8</xdr:row>"
              "<xdr:rowOff>0</xdr:rowOff></xdr:from>");
}

// ---- whole parts parsed back ------------------------------------------------------------

class PackageTest : public ::testing::Test {
protected:
    // Runs before each test on a fresh fixture, so each test gets its own workbook and parts. The
    // parts are kept by name as text, which allows both parsing and comparing the raw order of
    // elements.
    void SetUp() override {
        Workbook& wb = testing::BuildFeatureBook(app);
        for (auto& p : xlsx::BuildParts(wb))
            parts[p.name] = std::move(p.content);
    }
    // The name is checked before parts[name], since that lookup would add an empty entry for a
    // missing part. Nodes are handles into the returned document, so callers keep it in a local
    // for as long as they use them.
    pugi::xml_document Parse(const std::string& name) {
        pugi::xml_document doc;
        EXPECT_TRUE(parts.count(name)) << name;
        EXPECT_TRUE(doc.load_string(parts[name].c_str())) << name;
        return doc;
    }
    // The cellXfs record of a cell's s attribute.
    pugi::xml_node XfOf(pugi::xml_document& styles, pugi::xml_node cell, const char* attribute = "s") {
        // The attribute counts records from 0 and XPath positions start at 1, hence the + 1. A
        // cell without the attribute reads as 0 and gets the default record.
        return styles
            .select_node(
                ("/styleSheet/cellXfs/xf[" + std::to_string(cell.attribute(attribute).as_int() + 1) + "]").c_str())
            .node();
    }
    // Follows fontId from a cellXfs record to its font, with the same shift from 0 to 1.
    pugi::xml_node Font(pugi::xml_document& styles, pugi::xml_node xf) {
        return styles
            .select_node(
                ("/styleSheet/fonts/font[" + std::to_string(xf.attribute("fontId").as_int() + 1) + "]").c_str())
            .node();
    }
    Application app;
    std::map<std::string, std::string> parts;
};

TEST_F(PackageTest, ThePackageListsEveryPartOnce) {
    // The map iterates in byte order, so the expected list is sorted and does not depend on the
    // order in which BuildParts returns the parts.
    std::string names;
    for (const auto& [name, content] : parts)
        names += name + "\n";
    EXPECT_EQ(names, "[Content_Types].xml\n_rels/.rels\ndocProps/app.xml\ndocProps/core.xml\n"
                     "xl/_rels/workbook.xml.rels\nxl/charts/_rels/chart3.xml.rels\nxl/charts/chart1.xml\n"
                     "xl/charts/chart2.xml\nxl/charts/chart3.xml\nxl/chartsheets/_rels/sheet1.xml.rels\n"
                     "xl/chartsheets/sheet1.xml\nxl/drawings/_rels/drawing1.xml.rels\n"
                     "xl/drawings/_rels/drawing2.xml.rels\nxl/drawings/drawing1.xml\nxl/drawings/drawing2.xml\n"
                     "xl/drawings/drawing3.xml\nxl/sharedStrings.xml\nxl/styles.xml\nxl/theme/theme1.xml\n"
                     "xl/workbook.xml\n"
                     "xl/worksheets/_rels/sheet1.xml.rels\nxl/worksheets/sheet1.xml\nxl/worksheets/sheet2.xml\n"
                     "xl/worksheets/sheet3.xml\n");
    // pugixml does not resolve namespaces, so queries use names exactly as written in the part,
    // prefix included. The third drawing holds shapes inside a chart and therefore needs a
    // different content type from a sheet drawing.
    auto types = Parse("[Content_Types].xml");
    EXPECT_STREQ(
        types.select_node("//*[@PartName='/xl/drawings/drawing3.xml']").node().attribute("ContentType").value(),
        "application/vnd.openxmlformats-officedocument.drawingml.chartshapes+xml");
    EXPECT_STREQ(types.select_node("//*[@PartName='/xl/theme/theme1.xml']").node().attribute("ContentType").value(),
                 "application/vnd.openxmlformats-officedocument.theme+xml");
    auto book = Parse("xl/workbook.xml");
    // The chart sheet was moved behind "Report", so it is second in the workbook although its part
    // is numbered separately from the worksheets.
    EXPECT_STREQ(book.select_node("//sheet[2]").node().attribute("name").value(), "Screen1");
    EXPECT_EQ(book.select_node("//workbookView").node().attribute("activeTab").as_int(), 0);
    EXPECT_TRUE(book.select_node("//calcPr")) << "the workbook is not recalculated on load";
    // The calcPr element must be there, but without the attribute that would ask for a full
    // calculation on opening.
    EXPECT_FALSE(book.select_node("//calcPr/@fullCalcOnLoad"));
    EXPECT_TRUE(Parse("xl/_rels/workbook.xml.rels")
                    .select_node("//*[@Target='theme/theme1.xml' and @Type='http://schemas.openxmlformats.org/"
                                 "officeDocument/2006/relationships/theme']"));
}

// Text in charts and shapes names no typeface, so it takes the theme's minor font, as the cells do.
TEST_F(PackageTest, TextFollowsTheThemesFonts) {
    auto theme = Parse("xl/theme/theme1.xml");
    EXPECT_STREQ(theme.select_node("//a:minorFont/a:latin").node().attribute("typeface").value(), "Calibri");
    EXPECT_STREQ(theme.select_node("//a:majorFont/a:latin").node().attribute("typeface").value(), "Cambria");
    EXPECT_STREQ(theme.select_node("//a:clrScheme/a:accent1/a:srgbClr").node().attribute("val").value(), "4F81BD");
    // One font name left in any chart or drawing part would detach that text from the theme, so
    // all of them are searched as plain text.
    for (const auto& [name, content] : parts) {
        if (name.starts_with("xl/charts/") || name.starts_with("xl/drawings/")) {
            EXPECT_EQ(content.find("typeface"), std::string::npos) << name;
        }
    }
    auto styles = Parse("xl/styles.xml");
    // Four fonts cover the whole book: regular, italic, bold, and bold italic. Equal fonts must
    // share one record for the count to hold.
    EXPECT_EQ(styles.select_nodes("//fonts/font[scheme/@val='minor' and name/@val='Calibri']").size(), 4u);
}

// A fitted sheet says so first; its counts, orientation and breaks follow the margins.
TEST_F(PackageTest, SheetsCarryTheirPageSetups) {
    // Searched as raw text because the position of these elements in the sheet matters as well as
    // their presence.
    const std::string& report = parts["xl/worksheets/sheet1.xml"];
    EXPECT_TRUE(report.find("<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                            "<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr><dimension") != std::string::npos)
        << report.substr(0, 400);
    // The break set at row 26 is stored as 25, the row above it, and 16383 is the index of the
    // last column. No fitToWidth appears, since one page is what the format assumes without it.
    EXPECT_NE(report.find("footer=\"0.3\"/><pageSetup fitToHeight=\"0\" orientation=\"landscape\"/>"
                          "<rowBreaks count=\"1\" manualBreakCount=\"1\"><brk id=\"25\" max=\"16383\" man=\"1\"/>"
                          "</rowBreaks><drawing r:id=\"rId1\"/>"),
              std::string::npos);
    const std::string& raw = parts["xl/worksheets/sheet2.xml"];
    // This sheet has a zoom instead of a page fit, so it must not claim to be fitted.
    EXPECT_EQ(raw.find("<sheetPr>"), std::string::npos);
    EXPECT_NE(raw.find("<pageSetup scale=\"50\" orientation=\"portrait\"/>"), std::string::npos);
    EXPECT_EQ(raw.find("rowBreaks"), std::string::npos);
    // A chart sheet prints landscape, its page setup between the margins and the drawing.
    EXPECT_NE(parts["xl/chartsheets/sheet1.xml"].find(
                  "footer=\"0.3\"/><pageSetup orientation=\"landscape\"/><drawing r:id=\"rId1\"/>"),
              std::string::npos);
}

TEST_F(PackageTest, CellsCarryTheirTypesValuesAndMergedStyles) {
    auto sheet = Parse("xl/worksheets/sheet1.xml");
    auto styles = Parse("xl/styles.xml");
    auto strings = Parse("xl/sharedStrings.xml");
    // Looks a cell up by its address; a cell that was not written gives an empty node, on which
    // further calls are harmless and yield empty values.
    auto cell = [&](const char* ref) {
        return sheet.select_node(("//c[@r='" + std::string(ref) + "']").c_str()).node();
    };
    // A text cell holds a 0-based index into the shared strings rather than the text, so it is
    // looked up there with the + 1 that XPath needs.
    auto text = [&](pugi::xml_node c) {
        return std::string(
            strings.select_node(("/sst/si[" + std::to_string(c.child("v").text().as_int() + 1) + "]/t").c_str())
                .node()
                .text()
                .get());
    };
    EXPECT_EQ(text(cell("A1")), "Measurement Report");
    EXPECT_STREQ(cell("A1").attribute("t").value(), "s");
    // Column A italic; A1 bold over it; A3 upright; A2 only the column's italic.
    EXPECT_TRUE(Font(styles, XfOf(styles, cell("A1"))).child("b"));
    EXPECT_TRUE(Font(styles, XfOf(styles, cell("A1"))).child("i"));
    EXPECT_FALSE(Font(styles, XfOf(styles, cell("A3"))).child("i"));
    EXPECT_TRUE(Font(styles, XfOf(styles, cell("A2"))).child("i"));
    EXPECT_FALSE(Font(styles, XfOf(styles, cell("A2"))).child("b"));
    // A col element names its format "style" where a cell uses "s", which is why XfOf takes the
    // attribute's name.
    auto colA = sheet.select_node("//col[@min='1']").node();
    EXPECT_TRUE(Font(styles, XfOf(styles, colA, "style")).child("i")) << "the column's own style";
    // B5: the date as a serial with its custom format; B3 empty with its format.
    EXPECT_EQ(cell("B5").child("v").text().as_double(), 39997);
    // Identifiers below 164 are reserved for built-in formats, so a custom one has to start there
    // or above and be declared in a numFmt element.
    int dateFormat = XfOf(styles, cell("B5")).attribute("numFmtId").as_int();
    EXPECT_GE(dateFormat, 164);
    EXPECT_STREQ(styles.select_node(("//numFmt[@numFmtId='" + std::to_string(dateFormat) + "']").c_str())
                     .node()
                     .attribute("formatCode")
                     .value(),
                 "dd/mmmm/yyyy");
    // A cell with a format and no content must be written without a value, not with an empty
    // string.
    EXPECT_FALSE(cell("B3").child("v"));
    EXPECT_GE(XfOf(styles, cell("B3")).attribute("numFmtId").as_int(), 164);
    // "General" is built-in format 0 and needs no declaration.
    EXPECT_EQ(XfOf(styles, cell("B10")).attribute("numFmtId").as_int(), 0);
    EXPECT_STREQ(cell("B13").attribute("t").value(), "b");
    EXPECT_EQ(text(cell("B6")), "測定 =SUM(A1) _x0001_ tab\there") << "never a formula; the control character escaped";
    EXPECT_FALSE(sheet.select_node("//f"));
    // "Report" was activated last by the builder.
    EXPECT_TRUE(sheet.select_node("/worksheet/sheetViews/sheetView[@tabSelected='1']"));
}

TEST_F(PackageTest, SeriesReferenceTheirCellsWithCachedValues) {
    auto chart = Parse("xl/charts/chart1.xml");
    auto raw = Parse("xl/worksheets/sheet2.xml");
    auto series = chart.select_nodes("//c:ser");
    // Stops the test here when the count is off, because the indexing below would otherwise go out
    // of range.
    ASSERT_EQ(series.size(), 2u);
    auto first = series[0].node();
    EXPECT_STREQ(first.select_node("c:tx/c:v").node().text().get(), "Trace 1");
    // Rows 12 to 113 are one more than the 101 data rows; the builder includes the empty row on
    // purpose of the next checks, where the count is 102 and the cached points are 101.
    EXPECT_STREQ(first.select_node("c:xVal/c:numRef/c:f").node().text().get(), "'Raw Data'!$F$12:$F$113");
    EXPECT_STREQ(first.select_node("c:yVal/c:numRef/c:f").node().text().get(), "'Raw Data'!$J$12:$J$113");
    auto cache = first.select_node("c:yVal/c:numRef/c:numCache").node();
    EXPECT_EQ(cache.child("c:ptCount").attribute("val").as_int(), 102);
    auto points = cache.select_nodes("c:pt");
    ASSERT_EQ(points.size(), 101u) << "the empty last row has no cached point";
    // The first, a middle and the last point, in J12, J69 and J112. The texts are compared, not
    // the numbers, so chart and sheet must format a value identically.
    for (int i : {0, 57, 100}) {
        std::string ref = "J" + std::to_string(12 + i);
        EXPECT_STREQ(points[static_cast<std::size_t>(i)].node().child("c:v").text().get(),
                     raw.select_node(("//c[@r='" + ref + "']/v").c_str()).node().text().get())
            << ref;
    }
    // Widths are in EMU, 12700 to the point: a thin border is one point and a medium one two.
    EXPECT_STREQ(first.select_node("c:spPr/a:ln").node().attribute("w").value(), "12700");
    EXPECT_STREQ(series[1].node().select_node("c:spPr/a:ln").node().attribute("w").value(), "25400");
    EXPECT_STREQ(first.select_node("c:spPr/a:ln/a:solidFill/a:srgbClr").node().attribute("val").value(), "0000FF");
    EXPECT_STREQ(first.select_node("c:marker/c:symbol").node().attribute("val").value(), "none");
    // Points 11 and 41 (0-based 10 and 40) and the reference at point 1 (0-based 0).
    auto dpt = first.select_nodes("c:dPt");
    // The builder set points 11, 41 and 1 in that order; here they must come sorted by index.
    ASSERT_EQ(dpt.size(), 3u);
    EXPECT_EQ(dpt[0].node().child("c:idx").attribute("val").as_int(), 0);
    EXPECT_STREQ(dpt[0].node().select_node("c:marker/c:symbol").node().attribute("val").value(), "star");
    EXPECT_TRUE(dpt[0].node().select_node("c:marker/c:spPr/a:noFill"));
    EXPECT_STREQ(dpt[1].node().select_node("c:marker/c:symbol").node().attribute("val").value(), "diamond");
    EXPECT_EQ(dpt[1].node().select_node("c:marker/c:size").node().attribute("val").as_int(), 6);
    auto labels = first.select_nodes("c:dLbls/c:dLbl");
    // Sorted like the points, so the labels read R, 1, 3.
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_STREQ(labels[0].node().select_node(".//a:t").node().text().get(), "R");
    EXPECT_STREQ(labels[2].node().select_node(".//a:t").node().text().get(), "3");
    // The series as a whole shows no values, so points without a label of their own stay bare.
    EXPECT_STREQ(first.select_node("c:dLbls/c:showVal").node().attribute("val").value(), "0");
    EXPECT_FALSE(series[1].node().child("c:dLbls")) << "ApplyDataLabels none leaves no labels";
    EXPECT_FALSE(chart.select_node("//c:legend"));
    EXPECT_STREQ(chart.select_node("//c:plotArea/c:spPr/a:solidFill/a:srgbClr").node().attribute("val").value(),
                 "C8C8C7");
}

TEST_F(PackageTest, AxesOfTheLogChartAndTheDeletedAxis) {
    auto chart = Parse("xl/charts/chart2.xml");
    // Both axes of an XY chart are valAx elements, so they are told apart by position: b for the
    // bottom, l for the left.
    auto x = chart.select_node("//c:valAx[c:axPos/@val='b']").node();
    auto y = chart.select_node("//c:valAx[c:axPos/@val='l']").node();
    EXPECT_STREQ(x.select_node("c:scaling/c:logBase").node().attribute("val").value(), "10");
    // The axis is still written in full and only flagged as deleted, which keeps its scale and
    // gridlines in effect.
    EXPECT_STREQ(x.child("c:delete").attribute("val").value(), "1");
    EXPECT_STREQ(x.select_node("c:title//a:t").node().text().get(), "Frequency (Hz)")
        << "a deleted axis leaves its title on the chart";
    EXPECT_STREQ(
        x.child("c:minorGridlines").select_node("c:spPr/a:ln/a:solidFill/a:srgbClr").node().attribute("val").value(),
        "FFFACD");
    // X.CrossesAt 10 places the Y axis: it is stored in the Y axis's element, and vice versa.
    EXPECT_STREQ(y.child("c:crossesAt").attribute("val").value(), "10");
    EXPECT_STREQ(x.child("c:crossesAt").attribute("val").value(), "-100");
    EXPECT_STREQ(y.child("c:numFmt").attribute("formatCode").value(), "0");
    EXPECT_STREQ(y.child("c:majorTickMark").attribute("val").value(), "cross");
    EXPECT_FALSE(y.child("c:minorUnit")) << "automatic minor unit";
}

TEST_F(PackageTest, DrawingsPlaceChartsAndShapesInPoints) {
    auto drawing = Parse("xl/drawings/drawing1.xml");
    auto anchors = drawing.select_nodes("/xdr:wsDr/xdr:twoCellAnchor");
    ASSERT_EQ(anchors.size(), 4u) << "two charts, two text boxes";
    EXPECT_FALSE(drawing.select_node("//@editAs")) << "objects move and size with their cells";
    // Chart 1 at left 213.75 pt = 285 px (column D at 253 px + 32 px), top 120 pt (row 9), 280 x 200 pt.
    auto from = anchors[0].node().child("xdr:from");
    EXPECT_EQ(from.child("xdr:col").text().as_int(), 3);
    // A pixel is 9525 EMU at 96 pixels to the inch.
    EXPECT_EQ(from.child("xdr:colOff").text().as_llong(), 32 * 9525);
    EXPECT_EQ(from.child("xdr:row").text().as_int(), 8);
    auto to = anchors[0].node().child("xdr:to");
    // Right edge 493.75 pt = 658.33 px: columns A-C 253 px, then 64 px columns: column 9, 21.33 px in.
    EXPECT_EQ(to.child("xdr:col").text().as_int(), 9);
    // Whole-number form of 493.75 * 12700 = 6270625 EMU, less 637 pixels or 6067425, which leaves
    // 203200.
    EXPECT_EQ(to.child("xdr:colOff").text().as_llong(), 493750 * 127 / 10 - (253 + 6 * 64) * 9525);
    // The bottom edge is at 120 + 200 = 320 points: 21 rows of 15 make 315, and 5 points remain.
    EXPECT_EQ(to.child("xdr:row").text().as_int(), 21);
    EXPECT_EQ(to.child("xdr:rowOff").text().as_llong(), 5 * 12700);
    // The two charts come first among the anchors, so index 2 is the first text box, the one
    // showing 10.
    auto box = anchors[2].node().child("xdr:sp");
    EXPECT_STREQ(box.select_node("xdr:nvSpPr/xdr:cNvSpPr").node().attribute("txBox").value(), "1");
    EXPECT_TRUE(box.select_node("xdr:spPr/a:noFill"));
    EXPECT_TRUE(box.select_node("xdr:spPr/a:ln/a:noFill"));
    EXPECT_STREQ(box.select_node("xdr:txBody/a:p/a:pPr").node().attribute("algn").value(), "ctr");
    EXPECT_STREQ(box.select_node("xdr:style/a:fontRef").node().attribute("idx").value(), "minor")
        << "the text takes the theme's body font";
    EXPECT_STREQ(box.select_node(".//a:t").node().text().get(), "10");
    // A set swallows repeated ids, so reaching the number of objects proves that no two share one.
    std::set<std::string> ids;
    for (auto n : drawing.select_nodes("//xdr:cNvPr"))
        ids.insert(n.node().attribute("id").value());
    EXPECT_EQ(ids.size(), 4u) << "drawing ids are unique";

    // A chart sheet has no cells to anchor to, so its chart is placed absolutely. Shapes drawn
    // inside that chart go to a separate part, where positions are fractions of the chart's size.
    auto sheetDrawing = Parse("xl/drawings/drawing2.xml");
    EXPECT_TRUE(sheetDrawing.select_node("/xdr:wsDr/xdr:absoluteAnchor/xdr:graphicFrame"));
    auto shapes = Parse("xl/drawings/drawing3.xml");
    auto rel = shapes.select_nodes("/c:userShapes/cdr:relSizeAnchor");
    // In the order the builder added them: the reference shape, its vertical label and the two
    // text boxes.
    ASSERT_EQ(rel.size(), 4u);
    EXPECT_STREQ(rel[0].node().select_node("cdr:sp/cdr:spPr/a:prstGeom").node().attribute("prst").value(), "sun");
    EXPECT_STREQ(rel[1].node().select_node(".//a:bodyPr").node().attribute("vert").value(), "wordArtVert");
    double fromX = rel[2].node().select_node("cdr:from/cdr:x").node().text().as_double();
    // The box was placed 28 points from the left, stored as that share of the sheet's width.
    EXPECT_NEAR(fromX, 28 / ChartSheet::kWidthPoints, 1e-12);
    EXPECT_STREQ(rel[2].node().select_node(".//a:solidFill/a:srgbClr").node().attribute("val").value(), "FFFFFF");
    EXPECT_STREQ(rel[2].node().select_node(".//a:rPr").node().attribute("sz").value(), "1000");
    // The shapes part is reached through this element; without it the drawing would be in the
    // package but not shown.
    EXPECT_TRUE(Parse("xl/charts/chart3.xml").select_node("/c:chartSpace/c:userShapes"));
}

// ---- bytes, determinism and saving ------------------------------------------------------

TEST(Saving, TheSameModelGivesTheSameBytes) {
    // Two separate applications, so the bytes may not depend on which instance built the book, nor
    // on an earlier save of the same one. A time stamp or an address used for ordering would break
    // one of these checks.
    Application a, b;
    Workbook& first = testing::BuildFeatureBook(a);
    auto bytes = first.SaveToMemory();
    EXPECT_EQ(bytes, first.SaveToMemory());
    EXPECT_EQ(bytes, testing::BuildFeatureBook(b).SaveToMemory());
    ASSERT_GT(bytes.size(), 4u);
    // PK opens each entry of a ZIP archive, and the size check above it makes these two reads
    // valid.
    EXPECT_EQ(bytes[0], 'P');
    EXPECT_EQ(bytes[1], 'K');
}

TEST(Saving, TheLevelIsOneOfTheDeflateLevels) {
    Application app;
    // A book with enough in it that the levels give different sizes, so a level that never reaches
    // the compressor shows.
    Workbook& wb = testing::BuildFeatureBook(app);
    EXPECT_EQ(wb.CompressionLevel(), Workbook::kDefaultCompressionLevel);
    // The comma operator sets the level first and then saves, so the constant can be initialised
    // in one expression.
    const auto fastest = (wb.SetCompressionLevel(1), wb.SaveToMemory());
    const auto smallest = (wb.SetCompressionLevel(12), wb.SaveToMemory());
    EXPECT_LT(smallest.size(), fastest.size());
    // The values just outside the accepted range of 1 to 12. The check after the loop shows that a
    // refused level leaves the previous one in place.
    for (int bad : {0, 13})
        EXPECT_THROW(wb.SetCompressionLevel(bad), ExcelError) << bad;
    EXPECT_EQ(wb.CompressionLevel(), 12);
}

TEST(Saving, WorkbooksOnSeveralThreadsDoNotMeet) {
    Application reference;
    const auto expected = testing::BuildFeatureBook(reference).SaveToMemory();
    // Sized before the threads start and not changed afterwards, so the reference each thread
    // holds stays valid. Each thread writes its own element and builds in its own application, so
    // the test itself shares nothing that would need a lock.
    std::vector<std::vector<std::uint8_t>> results(4);
    std::vector<std::thread> threads;
    for (auto& result : results)
        threads.emplace_back([&result] {
            Application app;
            result = testing::BuildFeatureBook(app).SaveToMemory();
        });
    // The results may be read only after all threads are joined, and a std::thread destroyed while
    // still joinable ends the process.
    for (auto& t : threads)
        t.join();
    for (const auto& result : results)
        EXPECT_EQ(result, expected);
}

class SaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Named after the running test so that tests do not share a directory. It is cleared first
        // because an aborted run may have left files that would upset the entry counts below.
        dir = fs::temp_directory_path() /
              ("vantrel-save-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Binary mode keeps the bytes as they are on each platform. A file that cannot be opened reads
    // as an empty string.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path dir;
};

TEST_F(SaveTest, SaveAsAddsTheExtensionAndSaveReusesThePath) {
    Application app;
    Workbook& wb = app.Workbooks().Add();
    // A new workbook has no path yet, so Save has nowhere to write and must throw.
    EXPECT_THROW(wb.Save(), ExcelError);
    wb.SaveAs(dir / "run1");
    EXPECT_EQ(wb.FullName(), dir / "run1.xlsx");
    EXPECT_EQ(wb.Name(), "run1.xlsx");
    // Changes the book after the first save, so the comparison below passes only if Save really
    // writes the file again.
    wb.Worksheets(1).Cells(1, 1).SetValue("later");
    wb.Save();
    auto saved = Read(dir / "run1.xlsx");
    auto expected = wb.SaveToMemory();
    EXPECT_EQ(saved, std::string(expected.begin(), expected.end()));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary file left";
}

TEST_F(SaveTest, AFailedSaveNamesThePathAndLeavesTheOldFile) {
    Application app;
    Workbook& wb = testing::BuildFeatureBook(app);
    const fs::path target = dir / "report.xlsx";
    // The stream is a temporary and closes at the end of the statement, so the content is on disk
    // before the first save attempt.
    std::ofstream(target) << "previous content";
    const auto size = wb.SaveToMemory().size();
    // Fails before the first byte, early on, halfway, and with only the last byte missing; the
    // last case catches a writer that does not notice an error at the very end.
    for (std::size_t limit : {std::size_t{0}, std::size_t{100}, size / 2, size - 1}) {
        // Wraps the real file sink, so a temporary file does get created and has to be removed
        // again after the failure.
        app.SetOutputFileFactory([limit](const fs::path& temp) -> std::unique_ptr<ByteSink> {
            return std::make_unique<FailAfterSink>(OpenNewFileSink(temp), limit);
        });
        try {
            wb.SaveAs(target);
            ADD_FAILURE() << "the save after " << limit << " bytes should fail";
        } catch (const ExcelError& e) {
            // The message has to name the file the caller asked for, not the temporary one that
            // the sink was opened on.
            EXPECT_NE(std::string(e.what()).find(target.string()), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos) << e.what();
        }
        EXPECT_EQ(Read(target), "previous content");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary file left";
    }
    // An empty function brings back the normal file sink, and the same workbook must still save
    // completely after four failures.
    app.SetOutputFileFactory({});
    wb.SaveAs(target);
    EXPECT_EQ(Read(target).size(), size);
    // A missing directory is an error; it is not created on the way.
    EXPECT_THROW(wb.SaveAs(dir / "missing" / "report.xlsx"), ExcelError);
}

TEST_F(SaveTest, ATemporaryNameHeldByAnotherWriterIsPassedOver) {
    // Another writer (a second process saving the same workbook name) holds the first name drawn.
    Application app;
    Workbook& wb = testing::BuildFeatureBook(app);
    std::vector<fs::path> names;
    // Records each name the save tries. On the first call it creates that file beforehand, so
    // OpenNewFileSink finds it taken and the save has to ask again with another name.
    app.SetOutputFileFactory([&names](const fs::path& temp) -> std::unique_ptr<ByteSink> {
        names.push_back(temp);
        if (names.size() == 1) {
            std::ofstream(temp) << "another writer's bytes";
        }
        return OpenNewFileSink(temp);
    });

    wb.SaveAs(dir / "report.xlsx");

    // Exactly one retry is expected; the count is asserted because names[1] is read below.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_NE(names[0], names[1]);
    // The temporary file belongs in the directory of the target.
    EXPECT_EQ(names[0].parent_path(), dir);
    // The other writer's file must be neither overwritten nor cleaned up, while the save's own
    // temporary file must be gone at the end.
    EXPECT_EQ(Read(names[0]), "another writer's bytes");
    const auto expected = wb.SaveToMemory();
    EXPECT_EQ(Read(dir / "report.xlsx"), std::string(expected.begin(), expected.end()));
    EXPECT_FALSE(fs::exists(names[1]));
}

} // namespace
} // namespace vantrel::excel
