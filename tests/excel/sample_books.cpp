/*
 * Builds the workbooks that the package tests save and compare, using the engine's own object
 * model. One builder touches many features in small amounts, the other fills three screens with
 * large number blocks. Both write numbers to "Raw Data" and point chart series on "Report" at
 * those cells, so the row and column arithmetic of the two steps must agree. Cells are counted
 * from 1, table entries from 0. The content uses no clock or random source, so tests can compare
 * saved bytes and exact addresses, and a changed row, width or text here shows up there.
 */
#include "sample_books.h"

#include "excel/geometry.h"

#include <cmath>
#include <string>

namespace vantrel::excel::testing {

namespace {

// Moves row down by one through the reference, so consecutive calls fill consecutive rows without
// the caller counting them.
void WriteLabelled(Worksheet& ws, int& row, int column, const std::string& label, const std::string& value,
                   const std::string& format) {
    ws.Cells(row, column).SetValue(label);
    ws.Cells(row, column + 1).SetValue(value);
    ws.Cells(row, column + 1).SetNumberFormat(format);
    ++row;
}

// Fills rows 1 to 6 and relies on the caller having made column A italic: the heading adds bold to
// that, and A3 takes the italic away again.
void GeneralInfo(Worksheet& ws, const std::string& heading) {
    ws.Activate();
    ws.Cells(1, 1).SetValue(heading);
    ws.Cells(1, 1).Font().SetBold(true);
    int row = 2;
    WriteLabelled(ws, row, 1, "File name", "run1.xml", "0.###");
    ws.Cells(3, 1).Font().SetItalic(false);
    // The empty value leaves B3 with a number format and no content.
    WriteLabelled(ws, row, 1, "/data/meas/run1.xml", "", "0.###");
    WriteLabelled(ws, row, 1, "Instrument reference", "TQ5601", "0.###");
    // Passed as text but expected in the saved sheet as the date serial 39997 with this format.
    WriteLabelled(ws, row, 1, "Date", "2009-07-03", "dd/mmmm/yyyy");
    WriteLabelled(ws, row, 1, "Title", "測定 =SUM(A1) \x01 tab\there", "0.###");
    // Fitted after the five values are in, replacing the width the caller gave column B.
    ws.Columns(2).AutoFit();
    ws.Columns(1).SetColumnWidth(18);
}

// Writes a column of 0-based indexes and, to its right, f of each index, in one assignment. Both
// ends of the range count, hence the - 1: 101 points from row 12 end at row 112.
void Block(Worksheet& ws, int firstRow, int column, int points, double (*f)(int)) {
    ValueTable table(points, 2);
    for (int i = 0; i < points; ++i) {
        table.SetNumber(i, 0, i);
        table.SetNumber(i, 1, f(i));
    }
    ws.Range(ws.Cells(firstRow, column), ws.Cells(firstRow + points - 1, column + 1)).SetValues(table);
}

// With 101 points this runs from 10 to 10 + 100 * 99.9 = 10000, exactly the limits FormatChart
// gives the X axis.
double XOf(int i) {
    return 10 + i * 99.9;
}
// Stays between -100 and -60, inside the Y scale of -100 to 0.
double TraceA(int i) {
    return -80 + 20 * std::sin(i / 10.0);
}
double TraceB(int i) {
    return -60 + 10 * std::cos(i / 7.0);
}

void FormatChart(Chart& chart, int s, bool logX) {
    chart.SetHasTitle(true);
    chart.ChartTitle().SetText("Screen " + std::to_string(s + 1) + " Traces");
    Axis& x = chart.Axes(AxisType::Category);
    Axis& y = chart.Axes(AxisType::Value);
    x.SetHasTitle(true);
    x.AxisTitle().SetText("Frequency (Hz)");
    y.SetHasTitle(true);
    y.AxisTitle().SetText("Level (dBm)");
    x.SetHasMajorGridlines(false);
    x.SetHasMinorGridlines(true);
    x.MinorGridlines().Border().SetColor(Rgb(255, 250, 205));
    y.SetHasMajorGridlines(true);
    y.SetHasMinorGridlines(false);
    y.MajorGridlines().Border().SetColor(Rgb(255, 250, 205));
    chart.ApplyDataLabels(DataLabelsType::None);
    chart.SetHasLegend(false);
    if (logX) {
        // The limits are set while the axis is still linear and the scale type comes last. The
        // maximum goes first here and the minimum first in the other branch, so both orders are
        // used.
        x.SetMaximumScale(10000);
        x.SetMinimumScale(10);
        x.SetMinorUnit(10);
        x.SetMajorUnit(10);
        x.SetCrosses(AxisCrosses::Custom);
        x.SetCrossesAt(10);
        x.SetScaleType(ScaleType::Logarithmic);
    } else {
        x.SetMinimumScale(10);
        x.SetMaximumScale(10000);
        // The span is 9990, so the minor unit is a tenth of it and the major unit half.
        x.SetMinorUnit(999);
        x.SetMajorUnit(4995);
        x.SetCrosses(AxisCrosses::Custom);
        x.SetCrossesAt(x.MinimumScale());
    }
    y.SetMinimumScale(-100);
    y.SetMaximumScale(0);
    y.SetMinorUnitIsAuto(true);
    // Reads back the limits set just above, giving 100 / 10 = 10; CrossesAt below reads the
    // minimum in the same way, so both must follow the scale.
    y.SetMajorUnit((y.MaximumScale() - y.MinimumScale()) / 10);
    y.SetMajorTickMark(TickMark::Cross);
    y.SetMinorTickMark(TickMark::None);
    y.SetTickLabelPosition(TickLabelPosition::NextToAxis);
    y.TickLabels().SetNumberFormat("0");
    y.SetCrosses(AxisCrosses::Custom);
    y.SetCrossesAt(y.MinimumScale());
    // Blue differs from red by one, so swapped channels would show in the saved C8C8C7.
    chart.PlotArea().Interior().SetColor(Rgb(200, 200, 199));
}

} // namespace

Workbook& BuildFeatureBook(Application& app) {
    Workbook& wb = app.Workbooks().Add();
    Worksheet& raw = wb.Worksheets(1);
    raw.SetName("Raw Data");
    // The sheets end up as "Report", "Raw Data", "Markers Details", and the tests find them in
    // that order as sheet1 to sheet3.
    Worksheet& report = wb.Worksheets().Add(Placement::Before, raw);
    report.SetName("Report");
    Worksheet& markers = wb.Worksheets().Add(Placement::After, raw);
    markers.SetName("Markers Details");
    for (Worksheet* ws : {&raw, &report}) {
        ws->Activate();
        ws->Columns(1).SetColumnWidth(18);
        ws->Columns(1).Font().SetItalic(true);
        ws->Columns(2).SetColumnWidth(10);
        ws->Columns(3).SetColumnWidth(6);
    }
    raw.Columns(4).SetColumnWidth(18);
    for (int c = 1; c <= 6; ++c)
        markers.Columns(c).SetColumnWidth(10);

    GeneralInfo(report, "Measurement Report");
    GeneralInfo(raw, "Configuration and Traces");
    // Printed: the report landscape with a page per screen, the data one page wide at half size.
    report.PageSetup().SetOrientation(PageOrientation::Landscape);
    // One page wide with no limit on height; the 0 is saved as fitToHeight="0".
    report.PageSetup().SetFitToPages(1, 0);
    // Row 26 is also where the second chart starts, 17 * 1 + 9, so the break falls between the two
    // screens.
    report.HPageBreaks().Add(report.Cells(26, 1));
    raw.PageSetup().SetZoom(50);
    for (Worksheet* ws : {&report, &raw}) {
        ws->Cells(9, 1).SetValue("Screen");
        ws->Cells(9, 2).SetValue("1");
        ws->Cells(9, 2).SetNumberFormat("##");
        ws->Range(ws->Cells(9, 1), ws->Cells(9, 2)).Font().SetBold(true);
        ws->Cells(10, 1).SetValue("Center frequency");
        ws->Cells(10, 2).SetValue(2.5);
        ws->Cells(10, 2).SetNumberFormat("General");
        ws->Cells(10, 3).SetValue("GHz");
        ws->Cells(11, 1).SetValue("Attenuation");
        ws->Cells(11, 2).SetValue(10.0);
        ws->Cells(11, 2).SetNumberFormat("##.#");
        ws->Cells(12, 1).SetValue("Reference offset");
        ws->Cells(12, 2).SetValue(0.5);
        ws->Cells(12, 2).SetNumberFormat("0.##");
        ws->Cells(13, 1).SetValue("Flag");
        ws->Cells(13, 2).SetValue(true);
    }

    const int points = 101;
    for (int s = 0; s < 2; ++s) {
        // Each screen takes 107 rows: b is 9, then 116. The first screen's data fills rows 12 to
        // 112, which leaves three empty rows before the next heading.
        const int b = (points + 6) * s + 9;
        raw.Activate();
        raw.Cells(b, 5).SetValue("Screen ");
        raw.Cells(b, 6).SetValue(std::to_string(s + 1));
        raw.Range(raw.Cells(b, 5), raw.Cells(b, 6)).Font().SetBold(true);
        raw.Cells(b + 2, 5).SetValue("X raw ");
        raw.Cells(b + 2, 6).SetValue("X Hz");
        Block(raw, b + 3, 5, points, XOf);
        Chart& added = wb.Charts().Add();
        added.SetChartType(75);
        // The chart starts on its own and is then moved into "Report"; work continues with the
        // reference that Location returns.
        Chart& chart = added.Location(ChartLocation::AsObject, "Report");
        for (int c = 5; c <= 7; ++c)
            raw.Columns(c).SetColumnWidth(12);
        raw.Columns(8).SetColumnWidth(1);
        // The last data row is first + points - 1, so the series ranges take in one empty row
        // below it: rows 12 to 113 for data ending at 112. The tests expect 102 points, 101 of
        // them with a value.
        const int first = b + 3, last = first + points;
        Range xRange = raw.Range(raw.Cells(first, 6), raw.Cells(last, 6));
        for (int t = 0; t < 2; ++t) {
            // Trace blocks start at columns 9 and 13. Each holds the index in its first column and
            // the level in the next, and its fourth column is a narrow spacer.
            const int col = 4 * t + 9;
            raw.Cells(b + 2, col).SetValue("Y(" + std::string(t ? "B" : "A") + ") raw dBm");
            Block(raw, first, col, points, t ? TraceB : TraceA);
            for (int i = 0; i < 3; ++i)
                raw.Columns(col + i).SetColumnWidth(12);
            raw.Columns(col + 3).SetColumnWidth(1);
            // Series are added through the active chart, so the right chart object must be
            // activated first. Fetching series t + 1 works because the chart gains one series per
            // pass.
            report.ChartObjects(s + 1).Activate();
            Chart& active = wb.ActiveChart();
            active.SeriesCollection().NewSeries();
            Series& series = active.SeriesCollection(t + 1);
            series.SetName("Trace " + std::to_string(t + 1));
            series.SetXValues(xRange);
            series.SetValues(raw.Range(raw.Cells(first, col + 1), raw.Cells(last, col + 1)));
            series.Border().SetColor(t ? Rgb(139, 69, 19) : Rgb(0, 0, 255));
            series.Border().SetWeight(t ? BorderWeight::Medium : BorderWeight::Thin);
        }
        FormatChart(chart, s, s == 1);
        ChartObject& object = report.ChartObjects(s + 1);
        // Positions depend on the column widths, so they are read once the widths on "Report" are
        // final. The result is 213.75 points from the left, half of column D past its left edge.
        object.SetLeft(report.Columns(4).Left() + report.Columns(4).Width() / 2);
        object.SetTop(report.Rows(17 * s + 9).Top());
        object.SetHeight(200);
        object.SetWidth(280);
        if (s == 1) {
            // Deleted after FormatChart has given it a title, a scale and gridlines; the two text
            // boxes below show the ends of its range instead.
            chart.Axes(AxisType::Category).Delete();
            // Under the plot area of the screen's own chart, wherever its rows put it.
            const double top = 285 + report.Rows(17 * s + 9).Top() - report.Rows(9).Top();
            for (int i = 0; i < 2; ++i) {
                Shape& box = report.Shapes().AddTextbox(TextOrientation::Horizontal, i ? 550 : 335, top, 35, 20);
                box.SetText(i ? 10000.0 : 10.0);
                box.SetHorizontalAlignment(HorizontalAlignment::Center);
                box.Fill().SetTransparency(0.0);
                box.Fill().SetVisible(false);
                box.Line().SetVisible(false);
            }
        }
    }

    // Markers on the first chart: two numbered diamonds and the delta reference star.
    markers.Activate();
    markers.Cells(1, 1).SetValue("Markers Detailed Report");
    markers.Cells(1, 1).Font().SetBold(true);
    markers.Cells(1, 1).Font().SetItalic(true);
    markers.Cells(3, 1).SetValue("Marker List Screen1");
    markers.Cells(3, 1).Font().SetItalic(true);
    markers.Cells(5, 1).SetValue("1");
    markers.Cells(5, 2).SetValue(1234.5678901);
    markers.Cells(5, 2).SetNumberFormat("0.#########");
    markers.Cells(5, 4).SetValue(-42.125);
    markers.Cells(5, 4).SetNumberFormat("0.00");
    markers.Cells(6, 4).SetValue(0.0005);
    markers.Cells(6, 4).SetNumberFormat("0.000");
    report.Activate();
    Chart& first = report.ChartObjects(1).Chart();
    // Points are counted from 1. A background of 0 means no fill, and style 5 marks the reference,
    // which gets its own foreground colour.
    struct Mark {
        int point;
        Colour background;
        int style;
        const char* label;
    };
    // Deliberately not in point order: the saved chart is expected to list them as 1, 11, 41.
    for (const Mark& m : {Mark{11, Rgb(255, 0, 0), 2, "1"}, Mark{41, Rgb(0, 255, 255), 2, "3"}, Mark{1, 0, 5, "R"}}) {
        Point& p = first.SeriesCollection(1).Points(m.point);
        p.SetMarkerForegroundColor(m.style == 5 ? Rgb(255, 0, 255) : Rgb(0, 255, 255));
        if (m.background == 0)
            p.SetMarkerBackgroundColorIndex(kColorIndexNone);
        else
            p.SetMarkerBackgroundColor(m.background);
        p.SetMarkerSize(6);
        p.SetMarkerStyle(m.style);
        p.SetHasDataLabel(true);
        p.DataLabel().SetText(m.label);
    }

    // A copy of the first chart on a chart sheet after "Report", with the reference mark
    // and the start and stop labels drawn on the chart.
    app.SetDisplayAlerts(false);
    // Moving the duplicate to a new sheet leaves "Report" with its own two charts. The markers
    // must be set before this to be part of the copy.
    ChartObject& copy = report.ChartObjects(1).Duplicate();
    Chart& sheetChart = copy.Chart().Location(ChartLocation::NewSheet, "Screen1");
    wb.Sheets("Screen1").Move(Placement::After, report);
    const double l = std::round(sheetChart.PlotArea().InsideLeft());
    const double w = std::round(sheetChart.PlotArea().InsideWidth());
    // Point 41 has index 40 of 0 to 100, so it lies 40 % of the way across the plot area, as the X
    // values are evenly spaced on a linear axis. The shape below is 4 wide and is shifted by 2 to
    // centre on it.
    const double x = std::round(40.0 / (points - 1) * w + l), y = 100;
    sheetChart.Shapes().AddShape(23, x - 2, y - 2, 4, 4);
    sheetChart.Shapes().AddLabel(TextOrientation::Vertical, x, y - 2, 60, 60).SetText("R");
    for (int k = 0; k < 2; ++k) {
        Shape& box = sheetChart.Shapes().AddTextbox(TextOrientation::Horizontal, k ? 680 : 28, 425, 44, 24);
        box.SetText(k ? 10000.0 : 10.0);
        box.SetAutoScaleFont(false);
        box.Fill().Solid();
        box.Fill().SetSchemeColor(9);
        box.Font().SetSize(10);
    }
    app.SetDisplayAlerts(true);
    // The last sheet activated is the one the saved workbook opens on.
    report.Activate();
    return wb;
}

// The five series read columns 10, 14, 18, 22 and 26, the second columns of blocks 1 to 5, so at
// least six blocks are needed for each series to have numbers.
Workbook& BuildLargeBook(Application& app, int blocksPerScreen) {
    Workbook& wb = app.Workbooks().Add();
    Worksheet& raw = wb.Worksheets(1);
    raw.SetName("Raw Data");
    Worksheet& report = wb.Worksheets().Add(Placement::Before, raw);
    report.SetName("Report");
    const int points = 1001;
    for (int s = 0; s < 3; ++s) {
        // Screens start at rows 12, 1019 and 2026, each with 1001 data rows and a gap of six.
        const int first = (points + 6) * s + 12;
        for (int block = 0; block < blocksPerScreen; ++block) {
            const int col = 5 + 4 * block;
            ValueTable table(points, 2);
            for (int i = 0; i < points; ++i) {
                table.SetNumber(i, 0, block == 0 ? i : -80.0 + 0.0173 * i + block);
                table.SetNumber(i, 1, block == 0 ? 1e6 + i * 1234.5 : -79.5 + std::sin(i * 0.01) * 3.25 + block);
            }
            raw.Range(first, col, first + points - 1, col + 1).SetValues(table);
        }
        Chart& chart = wb.Charts().Add().Location(ChartLocation::AsObject, "Report");
        for (int t = 0; t < 5; ++t) {
            Series& series = chart.SeriesCollection().NewSeries();
            series.SetName("Trace " + std::to_string(t + 1));
            // Column 6 is the second column of block 0 and serves as X for all five series. The
            // range ends on the last data row, with no empty row as in the feature book.
            series.SetXValues(raw.Range(first, 6, first + points - 1, 6));
            series.SetValues(raw.Range(first, 4 * (t + 1) + 6, first + points - 1, 4 * (t + 1) + 6));
            series.Border().SetColor(Rgb(0, 0, 255));
            series.Border().SetWeight(BorderWeight::Thin);
        }
        chart.SetHasLegend(false);
    }
    return wb;
}

} // namespace vantrel::excel::testing
