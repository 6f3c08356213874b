/*
 * Builds the XML of one chart as a string, written through an XmlWriter from the outer element
 * inwards. ChartPart opens the document and writes title, plot area, legend and frame; the plot
 * area holds one scatter chart with all series and then two value axes, whatever the chart type. A
 * series refers to its cells by formula and carries a cached copy of their numbers, read from the
 * sheet's store. The format fixes the order of child elements, so calls to the writer cannot be
 * rearranged freely, and each Start needs its End.
 */
#include "excel/xlsx/chart_part.h"

#include "excel/xlsx/namespaces.h"
#include "excel/xlsx/shape_xml.h"

#include <algorithm>
#include <cmath>

namespace vantrel::excel::xlsx {

namespace {

// These ids tie the scatter chart to its two axes and each axis to the one it crosses; they need
// to be unique only within the chart.
constexpr int kXAxisId = 1001;
constexpr int kYAxisId = 1002;

// Widths are in EMU, 12700 to the point, so a quarter point is 12700 / 4 = 3175. The return after
// the switch serves a value outside the enumeration.
std::int64_t LineEmu(BorderWeight weight) {
    switch (weight) {
    case BorderWeight::Hairline:
        return 3175; // 0.25 pt
    case BorderWeight::Thin:
        return 12700; // 1 pt
    case BorderWeight::Medium:
        return 25400; // 2 pt
    case BorderWeight::Thick:
        return 38100; // 3 pt
    }
    return 12700;
}

std::string_view Symbol(MarkerStyle style) {
    switch (style) {
    case MarkerStyle::Automatic:
        return "auto";
    case MarkerStyle::None:
        return "none";
    case MarkerStyle::Square:
        return "square";
    case MarkerStyle::Diamond:
        return "diamond";
    case MarkerStyle::Triangle:
        return "triangle";
    case MarkerStyle::Star:
        return "star";
    case MarkerStyle::Circle:
        return "circle";
    case MarkerStyle::Plus:
        return "plus";
    case MarkerStyle::Dash:
        return "dash";
    case MarkerStyle::Dot:
        return "dot";
    case MarkerStyle::X:
        return "x";
    }
    return "none";
}

std::string_view TickMarkName(TickMark t) {
    switch (t) {
    case TickMark::None:
        return "none";
    case TickMark::Inside:
        return "in";
    case TickMark::Outside:
        return "out";
    case TickMark::Cross:
        return "cross";
    }
    return "out";
}

std::string_view TickLabelName(TickLabelPosition p) {
    switch (p) {
    case TickLabelPosition::None:
        return "none";
    case TickLabelPosition::Low:
        return "low";
    case TickLabelPosition::High:
        return "high";
    case TickLabelPosition::NextToAxis:
        return "nextTo";
    }
    return "nextTo";
}

void WriteGridlines(XmlWriter& w, std::string_view element, const Gridlines& g) {
    w.Start(element);
    // Without a colour the element stays empty and the line is automatic, even if a weight is set;
    // with a colour alone the width is 9525, which is 0.75 pt.
    if (g.Border().HasColor()) {
        w.Start("c:spPr");
        WriteLine(w, g.Border().Color(), g.Border().HasWeight() ? LineEmu(g.Border().Weight()) : 9525);
        w.End("c:spPr");
    }
    w.End(element);
}

// Sets the size of an axis's labels in hundredths of a point: 800 is 8 pt. The paragraph holds no
// run, only defaults for the text the application generates.
void WriteTextProperties(XmlWriter& w, int sizeHundredths) {
    w.Start("c:txPr");
    w.Start("a:bodyPr").End("a:bodyPr");
    w.Start("a:lstStyle").End("a:lstStyle");
    w.Start("a:p").Start("a:pPr").Start("a:defRPr").Attr("sz", sizeHundredths).End("a:defRPr");
    w.End("a:pPr");
    w.Start("a:endParaRPr").Attr("lang", "en-US").End("a:endParaRPr");
    w.End("a:p");
    w.End("c:txPr");
}

// A point's own marker background: a solid colour, no fill, or nothing when it follows the series.
void WriteMarkerFill(XmlWriter& w, const Point& point) {
    if (point.MarkerBackground() == Point::Fill::Color)
        WriteSolidFill(w, point.MarkerBackgroundColor());
    else if (point.MarkerBackground() == Point::Fill::None)
        w.Start("a:noFill").End("a:noFill");
}

bool IsSmooth(ChartType type) {
    return type == ChartType::XYScatterSmooth || type == ChartType::XYScatterSmoothNoMarkers;
}

// A chart of markers only draws no line; otherwise the series line is written when it has a
// colour or a weight of its own.
bool HasSeriesLine(ChartType type, const Border& border) {
    return type == ChartType::XYScatter || border.HasColor() || border.HasWeight();
}

// Expects HasSeriesLine to have returned true; otherwise it could write an empty line element. A
// markers-only chart gets an explicit "no line", even if the border has a colour.
void WriteSeriesLine(XmlWriter& w, ChartType type, const Border& border) {
    if (type == ChartType::XYScatter) {
        WriteNoLine(w);
        return;
    }
    w.Start("a:ln");
    if (border.HasWeight())
        w.Attr("w", LineEmu(border.Weight()));
    if (border.HasColor())
        WriteSolidFill(w, border.Color());
    w.End("a:ln");
}

} // namespace

// size is in hundredths of a point and turns on bold as well; 0 leaves both to the defaults. It is
// written for the paragraph and again for the run.
void WriteRichText(XmlWriter& w, std::string_view text, bool rotated, int size) {
    w.Start("c:rich");
    w.Start("a:bodyPr");
    // Angles are in 60000ths of a degree: -5400000 / 60000 = -90, so the text reads from bottom to
    // top.
    if (rotated)
        w.Attr("rot", -5400000).Attr("vert", "horz");
    w.End("a:bodyPr");
    w.Start("a:lstStyle").End("a:lstStyle");
    w.Start("a:p");
    w.Start("a:pPr").Start("a:defRPr");
    if (size > 0)
        w.Attr("sz", size).Attr("b", "1");
    w.End("a:defRPr");
    w.End("a:pPr");
    w.Start("a:r");
    w.Start("a:rPr").Attr("lang", "en-US");
    if (size > 0)
        w.Attr("sz", size).Attr("b", "1");
    w.End("a:rPr");
    w.Leaf("a:t", text);
    w.End("a:r");
    w.End("a:p");
    w.End("c:rich");
}

void WriteTitle(XmlWriter& w, std::string_view text, bool rotated, int size) {
    w.Start("c:title");
    w.Start("c:tx");
    WriteRichText(w, text, rotated, size);
    w.End("c:tx");
    w.ValBool("c:overlay", false);
    w.End("c:title");
}

// Writes the marker of a whole series when point is null, or of one point with its own fill and
// outline.
void WriteMarker(XmlWriter& w, MarkerStyle style, int size, const Point* point) {
    w.Start("c:marker");
    w.Val("c:symbol", Symbol(style));
    if (style != MarkerStyle::None && style != MarkerStyle::Automatic)
        w.Val("c:size", size);
    if (point && (point->MarkerBackground() != Point::Fill::Unset || point->HasMarkerForegroundColor())) {
        w.Start("c:spPr");
        WriteMarkerFill(w, *point);
        if (point->HasMarkerForegroundColor())
            WriteLine(w, point->MarkerForegroundColor(), 9525);
        w.End("c:spPr");
    }
    w.End("c:marker");
}

void WriteDataPoint(XmlWriter& w, int index, const Point& point, ChartType type, const Border& seriesLine) {
    w.Start("c:dPt");
    w.Val("c:idx", index);
    // A point marker carries its own symbol and size: without them it would take the
    // series' marker, which is none on a line chart.
    if (point.HasMarkerStyle())
        WriteMarker(w, point.MarkerStyle(), point.MarkerSize(), &point);
    w.ValBool("c:bubble3D", false);
    // The point's shape properties stand for the line segment into the point, so they repeat the
    // series line: without it that segment would take an automatic colour and weight. They hold
    // no fill: the marker's fill is the marker's own, and a line has no surface to paint.
    if (HasSeriesLine(type, seriesLine)) {
        w.Start("c:spPr");
        WriteSeriesLine(w, type, seriesLine);
        w.End("c:spPr");
    }
    w.End("c:dPt");
}

namespace {
void WriteShowFlags(XmlWriter& w, bool value) {
    w.ValBool("c:showLegendKey", false);
    w.ValBool("c:showVal", value);
    w.ValBool("c:showCatName", false);
    w.ValBool("c:showSerName", false);
    w.ValBool("c:showPercent", false);
    w.ValBool("c:showBubbleSize", false);
}
} // namespace

// Writes one entry for each point that has a label, then the flags for all other points, which
// show nothing. The per-point entries must come first.
void WriteDataLabels(XmlWriter& w, const Series& series) {
    w.Start("c:dLbls");
    for (const auto& [index, point] : series.FormattedPoints()) {
        if (!point.HasDataLabel())
            continue;
        w.Start("c:dLbl");
        w.Val("c:idx", index);
        w.Start("c:layout").End("c:layout");
        // Own text replaces the number; without it the label shows the point's value through the
        // flag below.
        if (!point.DataLabel().Text().empty()) {
            w.Start("c:tx");
            WriteRichText(w, point.DataLabel().Text(), false, 0);
            w.End("c:tx");
        }
        w.Val("c:dLblPos", "r");
        WriteShowFlags(w, true);
        w.End("c:dLbl");
    }
    WriteShowFlags(w, false);
    w.End("c:dLbls");
}

std::string RangeFormula(const Workbook& workbook, const SheetRangeRef& ref) {
    const Sheet* sheet = workbook.FindSheet(ref.sheetId);
    if (!sheet)
        return "#REF!";
    // The name is always quoted: that is valid for every name and keeps names like "A1" or
    // "Raw Data" unambiguous.
    std::string f = "'";
    for (char c : sheet->Name()) {
        // An apostrophe inside the quotes is doubled: Day's Data becomes 'Day''s Data'!.
        f.push_back(c);
        if (c == '\'')
            f.push_back('\'');
    }
    f += "'!";
    f += AbsoluteAddress(ref.firstRow, ref.firstColumn, ref.lastRow, ref.lastColumn);
    return f;
}

// Writes the formula and, for a worksheet, a copy of the numbers its cells hold now. A missing
// sheet or a chart sheet makes the cast null and leaves only the formula. References are 1-based
// while stored rows and columns are 0-based, hence the "- 1" throughout. The searches rely on rows
// sorted by number and cells sorted by column.
void WriteNumberReference(XmlWriter& w, std::string_view element, const SheetRangeRef& ref, const ChartContext& ctx) {
    w.Start(element);
    w.Start("c:numRef");
    w.Leaf("c:f", RangeFormula(ctx.workbook, ref));
    const auto* sheet = dynamic_cast<const Worksheet*>(ctx.workbook.FindSheet(ref.sheetId));
    if (sheet) {
        w.Start("c:numCache");
        w.Leaf("c:formatCode", "General");
        // Counts the whole range, including cells that get no point below; a reader takes missing
        // indexes as blanks.
        w.Val("c:ptCount", ref.CellCount());
        std::string& out = w.Out();
        const FormattedNumbers* numbers = ctx.numbers ? ctx.numbers(ref.sheetId) : nullptr;
        const auto& rows = sheet->Store().Rows();
        // The rows of the range are met in order, so one search finds the first and the walk
        // goes on from there; a row holds a few cells, searched by column.
        auto row = std::lower_bound(rows.begin(), rows.end(), ref.firstRow - 1,
                                    [](const CellRow& r, int row0) { return r.row < row0; });
        // Counts cells of the range row by row, not points written. It moves in the loop header,
        // so skipped cells still use up an index: for one column of three rows with the middle one
        // absent, points 0 and 2 are written.
        int index = 0;
        for (int r = ref.firstRow; r <= ref.lastRow; ++r) {
            while (row != rows.end() && row->row < r - 1)
                ++row;
            const bool rowExists = row != rows.end() && row->row == r - 1;
            for (int c = ref.firstColumn; c <= ref.lastColumn; ++c, ++index) {
                if (!rowExists)
                    continue;
                const auto& cells = row->cells;
                const auto cell = std::lower_bound(cells.begin(), cells.end(), c - 1,
                                                   [](const Cell& k, int column0) { return k.column < column0; });
                // Empty and text cells have no cached number.
                if (cell == cells.end() || cell->column != c - 1 || cell->type != CellType::Number)
                    continue;
                out += "<c:pt idx=\"";
                AppendInteger(out, index);
                out += "\"><c:v>";
                // The prepared texts are found by position in the store, so they have to match the
                // rows and cells as they are now. Without a table, or with an empty text in it,
                // the number is formatted here.
                const std::string_view written = numbers ? numbers->Text(static_cast<std::size_t>(row - rows.begin()),
                                                                         static_cast<std::size_t>(cell - cells.begin()))
                                                         : std::string_view();
                if (written.empty())
                    AppendNumber(out, cell->number);
                else
                    out.append(written);
                out += "</c:v></c:pt>";
            }
        }
        w.End("c:numCache");
    }
    w.End("c:numRef");
    w.End(element);
}

// For example, a logarithmic axis with a fixed minimum of 0 and maximum of 1000 gets c:max alone.
void WriteScaling(XmlWriter& w, const Axis& axis) {
    const bool log = axis.ScaleType() == ScaleType::Logarithmic;
    w.Start("c:scaling");
    if (log)
        w.ValNumber("c:logBase", axis.LogBase());
    w.Val("c:orientation", "minMax");
    // A logarithmic axis cannot start at or below zero; such a bound is left automatic.
    if (!axis.MaximumScaleIsAuto() && (!log || axis.MaximumScale() > 0))
        w.ValNumber("c:max", axis.MaximumScale());
    if (!axis.MinimumScaleIsAuto() && (!log || axis.MinimumScale() > 0))
        w.ValNumber("c:min", axis.MinimumScale());
    w.End("c:scaling");
}

// Writes either axis: both are value axes, since a scatter chart has no categories, and the
// category type here only marks the horizontal one. id names this axis, crossId the other. other
// is needed as well because the crossing point is stored there.
void WriteValueAxis(XmlWriter& w, const Axis& axis, const Axis& other, int id, int crossId) {
    const bool isX = axis.Type() == AxisType::Category;
    w.Start("c:valAx");
    w.Val("c:axId", id);
    WriteScaling(w, axis);
    w.ValBool("c:delete", axis.IsDeleted());
    w.Val("c:axPos", isX ? "b" : "l");
    if (axis.HasMajorGridlines())
        WriteGridlines(w, "c:majorGridlines", axis.MajorGridlines());
    if (axis.HasMinorGridlines())
        WriteGridlines(w, "c:minorGridlines", axis.MinorGridlines());
    // A deleted axis keeps its title: the title is a chart element of its own and stays on the
    // chart, where it names what the replacement labels show.
    if (axis.HasTitle())
        WriteTitle(w, axis.AxisTitle().Text(), !isX, 1000);
    if (axis.TickLabels().HasNumberFormat())
        w.Start("c:numFmt")
            .Attr("formatCode", axis.TickLabels().NumberFormat())
            .Attr("sourceLinked", "0")
            .End("c:numFmt");
    else
        w.Start("c:numFmt").Attr("formatCode", "General").Attr("sourceLinked", "1").End("c:numFmt");
    w.Val("c:majorTickMark", TickMarkName(axis.MajorTickMark()));
    w.Val("c:minorTickMark", TickMarkName(axis.MinorTickMark()));
    w.Val("c:tickLblPos", TickLabelName(axis.TickLabelPosition()));
    WriteTextProperties(w, 800);
    w.Val("c:crossAx", crossId);
    // The crossing is a value on the other axis. A logarithmic axis has no point at or below
    // zero, so a crossing there is drawn where such an axis begins, at its minimum.
    const bool crossesOffLogAxis = other.ScaleType() == ScaleType::Logarithmic && !(other.CrossesAt() > 0);
    // The model keeps on each axis the place where the other one meets it, while the file wants it
    // on the axis that does the meeting. With a custom CrossesAt of 10 on a linear x axis, the y
    // axis element gets c:crossesAt 10.
    switch (other.Crosses()) {
    case AxisCrosses::Custom:
        if (crossesOffLogAxis)
            w.Val("c:crosses", "min");
        else
            w.ValNumber("c:crossesAt", other.CrossesAt());
        break;
    case AxisCrosses::Minimum:
        w.Val("c:crosses", "min");
        break;
    case AxisCrosses::Maximum:
        w.Val("c:crosses", "max");
        break;
    case AxisCrosses::Automatic:
        w.Val("c:crosses", "autoZero");
        break;
    }
    w.Val("c:crossBetween", "midCat");
    if (!axis.MajorUnitIsAuto())
        w.ValNumber("c:majorUnit", axis.MajorUnit());
    if (!axis.MinorUnitIsAuto())
        w.ValNumber("c:minorUnit", axis.MinorUnit());
    w.End("c:valAx");
}

namespace {

void WriteSeries(XmlWriter& w, const Chart& chart, const Series& s, int index, const ChartContext& ctx) {
    w.Start("c:ser");
    w.Val("c:idx", index);
    w.Val("c:order", index);
    if (!s.Name().empty()) {
        w.Start("c:tx");
        w.Leaf("c:v", s.Name());
        w.End("c:tx");
    }
    if (HasSeriesLine(chart.ChartType(), s.Border())) {
        w.Start("c:spPr");
        WriteSeriesLine(w, chart.ChartType(), s.Border());
        w.End("c:spPr");
    }
    // An automatic marker is expressed by leaving the element out. The 5 is the size for the
    // series' markers; points bring their own.
    if (s.MarkerStyle() != MarkerStyle::Automatic)
        WriteMarker(w, s.MarkerStyle(), 5, nullptr);
    for (const auto& [pointIndex, point] : s.FormattedPoints())
        if (point.HasMarkerStyle())
            WriteDataPoint(w, pointIndex, point, chart.ChartType(), s.Border());
    if (s.HasDataLabels())
        WriteDataLabels(w, s);
    // Sheet ids start at 1, so 0 stands for a range that is not set, and the element is left out.
    if (s.XValues().sheetId)
        WriteNumberReference(w, "c:xVal", s.XValues(), ctx);
    if (s.Values().sheetId)
        WriteNumberReference(w, "c:yVal", s.Values(), ctx);
    w.ValBool("c:smooth", IsSmooth(chart.ChartType()));
    w.End("c:ser");
}

void WriteScatterChart(XmlWriter& w, const Chart& chart, const ChartContext& ctx) {
    w.Start("c:scatterChart");
    w.Val("c:scatterStyle", IsSmooth(chart.ChartType()) ? "smoothMarker" : "lineMarker");
    w.ValBool("c:varyColors", false);
    int index = 0;
    for (const auto& s : chart.SeriesCollection().All())
        WriteSeries(w, chart, *s, index++, ctx);
    w.Val("c:axId", kXAxisId);
    w.Val("c:axId", kYAxisId);
    w.End("c:scatterChart");
}

// The file wants the inner plot area as fractions of the chart: 60 of a width of 480 is 0.125. A
// width or height of 0 or less is replaced by 1 to avoid dividing by zero.
void WriteManualLayout(XmlWriter& w, const Chart& chart) {
    const PlotArea& p = chart.PlotArea();
    double width = chart.Width() > 0 ? chart.Width() : 1, height = chart.Height() > 0 ? chart.Height() : 1;
    w.Start("c:layout").Start("c:manualLayout");
    w.Val("c:layoutTarget", "inner");
    w.Val("c:xMode", "edge");
    w.Val("c:yMode", "edge");
    w.ValNumber("c:x", p.InsideLeft() / width);
    w.ValNumber("c:y", p.InsideTop() / height);
    w.ValNumber("c:w", p.InsideWidth() / width);
    w.ValNumber("c:h", p.InsideHeight() / height);
    w.End("c:manualLayout");
    w.End("c:layout");
}

void WritePlotArea(XmlWriter& w, const Chart& chart, const ChartContext& ctx) {
    w.Start("c:plotArea");
    WriteManualLayout(w, chart);
    WriteScatterChart(w, chart, ctx);
    const Axis& x = chart.Axes(AxisType::Category);
    const Axis& y = chart.Axes(AxisType::Value);
    // The second call swaps axes and ids, so that each axis names the other as the one it crosses.
    // The ids must match those in WriteScatterChart.
    WriteValueAxis(w, x, y, kXAxisId, kYAxisId);
    WriteValueAxis(w, y, x, kYAxisId, kXAxisId);
    if (chart.PlotArea().Interior().HasColor()) {
        w.Start("c:spPr");
        WriteSolidFill(w, chart.PlotArea().Interior().Color());
        WriteNoLine(w);
        w.End("c:spPr");
    }
    w.End("c:plotArea");
}

} // namespace

std::string ChartPart(const Chart& chart, const ChartContext& ctx) {
    std::string out;
    std::size_t points = 0;
    // Sizes the buffer: two ranges of 1000 cells give 8192 + 2000 * 56 = 120192 bytes. It is an
    // estimate, not a limit; the string still grows if needed.
    for (const auto& s : chart.SeriesCollection().All())
        points += static_cast<std::size_t>(s->XValues().CellCount() + s->Values().CellCount());
    // A cached point takes about 45 bytes ("<c:pt idx="1000"><c:v>-87.25</c:v></c:pt>"), an X value
    // a few more: room for all of them at once, so the part is not copied as it grows.
    out.reserve(8192 + points * 56);
    XmlWriter w(out);
    w.Declaration();
    w.Start("c:chartSpace").Attr("xmlns:c", kNsChart).Attr("xmlns:a", kNsDrawing).Attr("xmlns:r", kNsRel);
    w.ValBool("c:date1904", false);
    w.ValBool("c:roundedCorners", false);
    w.Start("c:chart");
    if (chart.HasTitle())
        WriteTitle(w, chart.ChartTitle().Text(), false, 1200);
    // Says outright when there is no title; otherwise the application may show the name of a
    // single series as one.
    w.ValBool("c:autoTitleDeleted", !chart.HasTitle());
    WritePlotArea(w, chart, ctx);
    if (chart.HasLegend()) {
        w.Start("c:legend");
        w.Val("c:legendPos", "r");
        w.ValBool("c:overlay", false);
        w.End("c:legend");
    }
    w.ValBool("c:plotVisOnly", true);
    // Blank cells, which have no cached point, leave a gap instead of counting as zero.
    w.Val("c:dispBlanksAs", "gap");
    w.End("c:chart");
    w.Start("c:spPr");
    WriteSolidFill(w, chart.ChartAreaInterior().Color());
    WriteLine(w, 0, 9525);
    w.End("c:spPr");
    // The shapes are a part of their own; "rId1" has to be the id of the relationship that leads
    // to it, and the element has to come last.
    if (ctx.hasUserShapes)
        w.Start("c:userShapes").Attr("r:id", "rId1").End("c:userShapes");
    w.End("c:chartSpace");
    return out;
}

} // namespace vantrel::excel::xlsx
