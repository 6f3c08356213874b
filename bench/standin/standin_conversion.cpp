/*
 * Builds a complete measurement report through the engine's workbook objects, using SourceReader
 * for the input and this code's own layout for the output. BuildStandInReport makes the sheets
 * first, then loads the source, writes the general information and goes through the screens:
 * configuration, raw data, chart, markers. The helpers share no state but the workbook; they fit
 * together because their rows and columns are computed from the same screen and trace indexes. A
 * change to one of these formulas has to be made wherever the position is used again. Failures to
 * load or read the source are thrown as std::runtime_error.
 */
#include "standin_conversion.h"

#include "excel/chart.h"
#include "excel/sheet.h"
#include "excel/value_table.h"
#include "excel/workbook.h"
#include "reader/source_reader.h"

#include <array>
#include <stdexcept>

namespace vantrel::bench {

namespace {

using namespace vantrel::excel;

// Indexed by trace number modulo 5, so a sixth trace would take the first colour again.
constexpr std::array<Colour, 5> kTraceColours = {Rgb(0, 0, 255), Rgb(139, 69, 19), Rgb(205, 92, 92), Rgb(255, 170, 200),
                                                 Rgb(255, 150, 0)};

// Writes a label and its value side by side and moves the caller's row on by one, so successive
// calls stack up. After a call, the line just written is row - 1. Values arrive as text, even a
// screen number.
void Labelled(Worksheet& ws, int& row, int column, std::string_view label, std::string_view value,
              std::string_view format) {
    ws.Cells(row, column).SetValue(label);
    ws.Cells(row, column + 1).SetValue(value);
    ws.Cells(row, column + 1).SetNumberFormat(format);
    ++row;
}

// Like Labelled, but fixed to columns 1 to 3, with the value stored as a number and its unit in a
// cell of its own.
void LabelledNumber(Worksheet& ws, int& row, std::string_view label, ScaledValue value, std::string_view format) {
    ws.Cells(row, 1).SetValue(label);
    ws.Cells(row, 2).SetValue(value.value);
    ws.Cells(row, 2).SetNumberFormat(format);
    ws.Cells(row, 3).SetValue(value.unit);
    ++row;
}

// An empty output path keeps the workbook in memory only. Otherwise SaveAs gives it its file at
// once, which the Save without a path at the end of BuildStandInReport relies on.
void CreateResultSheets(Workbook& wb, const std::filesystem::path& output) {
    if (!output.empty())
        wb.SaveAs(output);
    // Sheet 1 is taken as "Raw Data" before "Report" is inserted in front of it; afterwards index
    // 1 means "Report". The final order is Report, Raw Data, Markers Details.
    Worksheet& raw = wb.Worksheets(1);
    raw.SetName("Raw Data");
    Worksheet& report = wb.Worksheets().Add(Placement::Before, raw);
    report.SetName("Report");
    Worksheet& markers = wb.Worksheets().Add(Placement::After, raw);
    markers.SetName("Markers Details");
    for (Worksheet* ws : {&raw, &report}) {
        ws->Columns(1).SetColumnWidth(18);
        ws->Columns(1).Font().SetItalic(true);
        ws->Columns(2).SetColumnWidth(10);
        ws->Columns(3).SetColumnWidth(6);
    }
    raw.Columns(4).SetColumnWidth(18);
    for (int c = 1; c <= 6; ++c)
        markers.Columns(c).SetColumnWidth(10);
}

// Fills rows 1 to 6 of a sheet, which leaves rows 7 and 8 free above the first configuration block
// at row 9.
void GeneralInfoBlock(Worksheet& ws, const GeneralInfo& info, std::string_view heading, std::string_view name) {
    ws.Activate();
    ws.Cells(1, 1).SetValue(heading);
    ws.Cells(1, 1).Font().SetBold(true);
    int row = 2;
    Labelled(ws, row, 1, "File name", name, "0.###");
    // Row 3 will hold the source path in the label column. CreateResultSheets made that whole
    // column italic, so the path's cell is set back to upright.
    ws.Cells(3, 1).Font().SetItalic(false);
    Labelled(ws, row, 1, info.sourcePath, "", "0.###");
    Labelled(ws, row, 1, "Instrument reference", info.model, "0.###");
    Labelled(ws, row, 1, "Date", info.measurementDate, "dd/mmmm/yyyy");
    Labelled(ws, row, 1, "Title", info.title, "0.###");
    ws.Columns(2).AutoFit();
    ws.Columns(1).SetColumnWidth(18);
}

// Each screen gets 17 rows: 14 lines and three blank ones. Screen 0 fills rows 9 to 22 and screen
// 1 starts at row 26. The chart and the marker list on "Report" use the same 17 * s + 9 to stand
// beside their block.
void ConfigurationBlock(Worksheet& ws, int s, const ScreenConfig& c) {
    int row = 17 * s + 9;
    Labelled(ws, row, 1, "Screen", std::to_string(s + 1), "##");
    // Labelled has already moved row on, so the screen's line is row - 1.
    ws.Range(ws.Cells(row - 1, 1), ws.Cells(row - 1, 2)).Font().SetBold(true);
    Labelled(ws, row, 1, "Meas. Function", "Spectrum Analysis", "0.###");
    LabelledNumber(ws, row, "Center frequency", FormatFrequency(c.centerFrequency), "General");
    LabelledNumber(ws, row, "Span", FormatFrequency(c.span), "General");
    LabelledNumber(ws, row, "Start frequency", FormatFrequency(c.startFrequency), "General");
    LabelledNumber(ws, row, "Stop frequency", FormatFrequency(c.stopFrequency), "General");
    LabelledNumber(ws, row, "Frequency offset", FormatFrequency(c.frequencyOffset), "General");
    LabelledNumber(ws, row, "Sweep time", FormatTime(c.sweepTime), "0.###");
    LabelledNumber(ws, row, "RBW", FormatFrequency(c.resolutionBandwidth), "General");
    LabelledNumber(ws, row, "VBW", FormatFrequency(c.videoBandwidth), "General");
    LabelledNumber(ws, row, "Reference level", {c.referenceLevel, c.unitText}, "0.##");
    LabelledNumber(ws, row, "Reference offset", {c.referenceOffset, "dB"}, "0.##");
    LabelledNumber(ws, row, "Scale", {c.divisionScale, "dB/div"}, "General");
    LabelledNumber(ws, row, "Attenuation", {c.attenuation, "dB"}, "##.#");
}

// One two-column block of Raw Data: headers and the points in one range assignment.
void RawDataBlock(Worksheet& raw, int s, int t, int points, const double* a, const double* b, double factor,
                  std::string_view header1, std::string_view header2) {
    // A screen takes points + 6 rows: heading, blank row, column headers, the points and three
    // blank rows. With 1001 points the blocks start at rows 9, 1016 and 2023.
    const int base = (points + 6) * s + 9;
    // Blocks are four columns apart, two of them data. The X block is passed as t = -1 and starts
    // at column 5; trace 0 starts at column 9 and trace 1 at 13.
    const int column = 4 * (t + 1) + 5;
    if (t < 0) {
        int row = base;
        Labelled(raw, row, column, "Screen ", std::to_string(s + 1), "0.###");
        raw.Range(raw.Cells(base, column), raw.Cells(base, column + 1)).Font().SetBold(true);
    }
    // The screen heading stands only above the X block, but the headers start two rows below base
    // in all blocks, so the points of X and traces line up row by row.
    int row = base + 2;
    raw.Range(raw.Cells(row, column), raw.Cells(row, column + 1)).Font().SetBold(true);
    // This call moves row on to the first point, base + 3, where the range assignment below
    // begins.
    Labelled(raw, row, column, header1, header2, "0.###");
    ValueTable table(points, 2);
    for (int i = 0; i < points; ++i) {
        // The factor means different things by block. For X, the first column is kept and the
        // second is divided by it: with 1e9, 2422000000 becomes 2.422. For a trace, the first
        // column is multiplied by it and the second is kept.
        table.SetNumber(i, 0, t < 0 ? a[i] : a[i] * factor);
        table.SetNumber(i, 1, t < 0 ? b[i] / factor : b[i]);
    }
    // The range must have the table's size, points rows by two columns.
    raw.Range(row, column, row + points - 1, column + 1).SetValues(table);
}

void FormatChart(Chart& chart, int s, const ScreenConfig& c, double frequencyFactor) {
    chart.SetHasTitle(true);
    chart.ChartTitle().SetText("Screen " + std::to_string(s + 1) + " Traces");
    Axis& x = chart.Axes(AxisType::Category);
    Axis& y = chart.Axes(AxisType::Value);
    x.SetHasTitle(true);
    x.AxisTitle().SetText("Frequency (GHz)");
    y.SetHasTitle(true);
    y.AxisTitle().SetText("Level (dBm)");
    x.SetHasMajorGridlines(false);
    x.SetHasMinorGridlines(true);
    x.MinorGridlines().Border().SetColor(Rgb(255, 250, 205));
    y.SetHasMajorGridlines(true);
    y.SetHasMinorGridlines(false);
    y.MajorGridlines().Border().SetColor(Rgb(255, 250, 205));
    // This clears data labels, so the numbered marker labels have to be set after FormatChart has
    // run.
    chart.ApplyDataLabels(DataLabelsType::None);
    chart.SetHasLegend(false);
    // The limits are divided by the same factor as the plotted X column, so axis and points agree.
    // The span is cut into ten minor and two major steps: 40 MHz with a factor of 1e9 gives 0.004
    // and 0.02.
    x.SetMinimumScale(c.startFrequency / frequencyFactor);
    x.SetMaximumScale(c.stopFrequency / frequencyFactor);
    x.SetMinorUnit(c.span / (frequencyFactor * 10));
    x.SetMajorUnit(c.span / (frequencyFactor * 2));
    x.SetCrosses(AxisCrosses::Custom);
    // The crossing is read back from the minimum, so the minimum has to be set first; the same
    // holds for the Y axis below.
    x.SetCrossesAt(x.MinimumScale());
    // The Y axis covers ten divisions down from the reference level: a level of 0 at 10 per
    // division runs from -100 to 0.
    y.SetMaximumScale(c.referenceLevel);
    y.SetMinimumScale(c.referenceLevel - 10 * c.divisionScale);
    y.SetMinorUnitIsAuto(true);
    y.SetMajorUnit(c.divisionScale);
    y.SetMajorTickMark(TickMark::Cross);
    y.SetMinorTickMark(TickMark::None);
    y.SetTickLabelPosition(TickLabelPosition::NextToAxis);
    y.TickLabels().SetNumberFormat("0");
    y.SetCrosses(AxisCrosses::Custom);
    y.SetCrossesAt(y.MinimumScale());
    chart.PlotArea().Interior().SetColor(Rgb(200, 200, 199));
}

// Lists the markers that are on, without gaps, but numbers them by their slot: if slots 0 and 3
// are on, they appear as 1 and 4 on adjoining rows. Ten markers end at row top + 11, inside the 17
// rows between two screens' lists.
void MarkerList(Worksheet& ws, int top, int column, int s, const MarkerTable& markers) {
    ws.Cells(top, column).SetValue("Marker List Screen" + std::to_string(s + 1));
    ws.Cells(top, column).Font().SetItalic(true);
    int row = top + 2;
    for (int m = 0; m < 10; ++m) {
        const MarkerInfo& marker = markers.At(s, m);
        if (marker.enabled != MarkerState::On)
            continue;
        const ScaledValue x = FormatFrequency(marker.markerX);
        ws.Cells(row, column).SetValue(std::to_string(m + 1));
        ws.Cells(row, column).Font().SetItalic(true);
        ws.Cells(row, column + 1).SetValue(x.value);
        ws.Cells(row, column + 1).SetNumberFormat("0.#########");
        ws.Cells(row, column + 2).SetValue(x.unit);
        ws.Cells(row, column + 3).SetValue(marker.markerY);
        ws.Cells(row, column + 3).SetNumberFormat("0.00");
        ws.Cells(row, column + 4).SetValue("dBm");
        ++row;
    }
}

} // namespace

// With bytes null the source is read from its path; otherwise the bytes are parsed and source
// serves as their name. The returned workbook lives in app, so the reference must not outlast it.
Workbook& BuildStandInReport(Application& app, const std::string& source, const std::string* bytes,
                             const std::filesystem::path& output) {
    Workbook& wb = app.Workbooks().Add();
    CreateResultSheets(wb, output);
    Worksheet& report = wb.Worksheets("Report");
    Worksheet& raw = wb.Worksheets("Raw Data");
    Worksheet& details = wb.Worksheets("Markers Details");

    SourceReader reader;
    reader.InitUnitTables();
    if ((bytes ? reader.LoadSourceText(source, *bytes) : reader.LoadSource(source)) != 0)
        throw std::runtime_error("cannot load " + source + ": " + reader.ErrorDetail());
    GeneralInfo info;
    FileCounts counts;
    if (reader.ReadGeneralInfo(info, counts) != 0)
        throw std::runtime_error(reader.ErrorDetail());
    const std::string name = output.filename().string();
    GeneralInfoBlock(report, info, "Measurement Report", name);
    GeneralInfoBlock(raw, info, "Configuration and Traces", name);

    ScreenConfig config;
    MarkerTable markers;
    TraceData data;
    const int points = counts.pointsPerTrace;
    for (int s = 0; s < counts.screenCount; ++s) {
        if (reader.ReadScreenConfig(s, config) != 0)
            throw std::runtime_error("screen " + std::to_string(s) + " has an unknown measurement function");
        for (Worksheet* ws : {&report, &raw}) {
            ws->Activate();
            ConfigurationBlock(*ws, s, config);
        }
        // The unit chosen for the stop frequency is used for the screen's whole X column and axis.
        // The factor is recovered from the scaled value: 2462000000 shown as 2.462 gives 1e9.
        const ScaledValue stop = FormatFrequency(config.stopFrequency);
        const double frequencyFactor = config.stopFrequency / stop.value;
        MarkerSummary summary;
        reader.ReadMarkers(markers, s, summary);
        const int traces = reader.CountTraces(s);
        // A screen without traces keeps its configuration blocks but gets no raw data, chart or
        // marker lists.
        if (traces == 0)
            continue;
        reader.ComputeXValues(s, data);
        raw.Activate();
        RawDataBlock(raw, s, -1, points, data.pointIndex.data(), data.xValues.data(), frequencyFactor, "X raw ",
                     "X " + std::string(stop.unit));

        Chart& chart = wb.Charts().Add();
        chart.SetChartType(75);
        // The chart is not used through this reference after the move; the later steps fetch it
        // from the sheet's ChartObjects.
        chart.Location(ChartLocation::AsObject, "Report");
        // These rows must match those RawDataBlock fills, its base plus 3. With 1001 points,
        // screen 0 has rows 12 to 1012 and screen 1 rows 1019 to 2019.
        const int firstRow = (points + 6) * s + 12, lastRow = firstRow + points - 1;
        for (int c = 5; c <= 7; ++c)
            raw.Columns(c).SetColumnWidth(12);
        raw.Columns(8).SetColumnWidth(1);
        // Column 6 is the scaled half of the X block; all series of the screen share it.
        const Range xRange = raw.Range(firstRow, 6, lastRow, 6);
        for (int t = 0; t < traces; ++t) {
            // The one TraceData is reused, so a trace has to be written to the sheet before the
            // next is read.
            reader.ReadTraceLevels(s, t, data);
            raw.Activate();
            const std::string letter(TraceLetter(t));
            RawDataBlock(raw, s, t, points, data.levels.data(), data.levelsCopy.data(), LevelScales(config).levelFactor,
                         "Y(" + letter + ") raw " + data.tableUnit, "Y(" + letter + ") " + data.screenUnit);
            // This equals RawDataBlock's column for t. The series takes its values from the second
            // column of the block, so trace 1, in columns 13 and 14, is plotted from 14.
            const int column = 4 * t + 9;
            for (int i = 0; i < 3; ++i)
                raw.Columns(column + i).SetColumnWidth(12);
            raw.Columns(column + 3).SetColumnWidth(1);
            // ActiveChart on the next line depends on this activation, as "Raw Data" was made
            // active above.
            report.ChartObjects(s + 1).Activate();
            Chart& active = wb.ActiveChart();
            active.SeriesCollection().NewSeries();
            Series& series = active.SeriesCollection(t + 1);
            series.SetName("Trace " + std::to_string(t + 1));
            series.SetXValues(xRange);
            series.SetValues(raw.Range(firstRow, column + 1, lastRow, column + 1));
            series.Border().SetColor(kTraceColours[static_cast<std::size_t>(t % 5)]);
            series.Border().SetWeight(BorderWeight::Thin);
        }
        Chart& screenChart = report.ChartObjects(s + 1).Chart();
        FormatChart(screenChart, s, config, frequencyFactor);
        ChartObject& object = report.ChartObjects(s + 1);
        object.SetLeft(report.Columns(4).Left() + report.Columns(4).Width() / 2);
        object.SetTop(report.Rows(17 * s + 9).Top());
        object.SetHeight(200);
        object.SetWidth(280);
        // Markers that are off or point to a trace the screen lacks are skipped here. Trace and
        // point indexes count from 0, the chart's collections from 1.
        for (int m = 0; m < 10; ++m) {
            const MarkerInfo& marker = markers.At(s, m);
            if (marker.enabled != MarkerState::On || marker.traceIndex < 0 || marker.traceIndex >= traces)
                continue;
            Point& p = screenChart.SeriesCollection(marker.traceIndex + 1).Points(marker.markerPoint + 1);
            p.SetMarkerForegroundColor(Rgb(0, 255, 255));
            p.SetMarkerBackgroundColor(Rgb(255, 0, 0));
            p.SetMarkerSize(6);
            p.SetMarkerStyle(MarkerStyle::Diamond);
            p.SetHasDataLabel(true);
            p.DataLabel().SetText(std::to_string(m + 1));
        }
        details.Activate();
        details.Cells(1, 1).SetValue("Markers Detailed Report");
        details.Cells(1, 1).Font().SetBold(true);
        details.Cells(1, 1).Font().SetItalic(true);
        // The lists start at rows 3, 20 and 37, clear of the title in row 1.
        MarkerList(details, 17 * s + 3, 1, s, markers);
        report.Activate();
        MarkerList(report, 17 * s + 9, 10, s, markers);
    }
    // Leaves "Report" as the active sheet when the file is saved.
    report.Activate();
    if (!output.empty())
        wb.Save();
    return wb;
}

// Reads the source from disk and leaves just the saved file behind, because the engine and its
// workbook end with this call.
void StandInConversion(const std::string& source, const std::filesystem::path& output) {
    Application app;
    BuildStandInReport(app, source, nullptr, output);
}

} // namespace vantrel::bench
