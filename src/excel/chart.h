#pragma once

#include "common/colour.h"
#include "excel/constants.h"
#include "excel/shapes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::excel {

class Range;
class Workbook;
class ChartObject;
class ChartSheet;
class Chart;

// A rectangle of cells on a worksheet, kept by the sheet's stable id so that renaming the
// sheet renames the reference. Rows and columns 1-based.
struct SheetRangeRef {
    std::uint32_t sheetId = 0; // 0: not set
    int firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
    int CellCount() const { return sheetId ? (lastRow - firstRow + 1) * (lastColumn - firstColumn + 1) : 0; }
};

// A line: series border, gridline. Unset colour and weight leave the viewer's default.
class Border {
public:
    bool HasColor() const { return m_color.has_value(); }
    Colour Color() const { return m_color.value_or(0); }
    void SetColor(Colour rgb);
    bool HasWeight() const { return m_weight.has_value(); }
    BorderWeight Weight() const { return m_weight.value_or(BorderWeight::Thin); }
    void SetWeight(BorderWeight weight) { m_weight = weight; }
    // 1, 2, -4138 or 4; ExcelError otherwise.
    void SetWeight(int weight);

private:
    std::optional<Colour> m_color;
    std::optional<BorderWeight> m_weight;
};

// Title text of a chart or an axis (Characters.Text).
class ChartText {
public:
    const std::string& Text() const { return m_text; }
    void SetText(std::string_view text) { m_text.assign(text); }

private:
    std::string m_text;
};

class DataLabel {
public:
    // Empty text: the label shows the point's value.
    const std::string& Text() const { return m_text; }
    void SetText(std::string_view text) { m_text.assign(text); }

private:
    std::string m_text;
};

// The format of one point of a series. Unset parts follow the series.
class Point {
public:
    bool HasMarkerForegroundColor() const { return m_foreground.has_value(); }
    Colour MarkerForegroundColor() const { return m_foreground.value_or(0); }
    void SetMarkerForegroundColor(Colour rgb);

    enum class Fill { Unset, Color, None };
    Fill MarkerBackground() const { return m_backgroundKind; }
    Colour MarkerBackgroundColor() const { return m_background; }
    void SetMarkerBackgroundColor(Colour rgb);
    // kColorIndexNone (-4142) removes the fill; other indexes raise ExcelError.
    void SetMarkerBackgroundColorIndex(int index);

    bool HasMarkerSize() const { return m_size.has_value(); }
    int MarkerSize() const { return m_size.value_or(5); }
    // 2 to 72; ExcelError outside.
    void SetMarkerSize(int size);

    bool HasMarkerStyle() const { return m_style.has_value(); }
    excel::MarkerStyle MarkerStyle() const { return m_style.value_or(excel::MarkerStyle::None); }
    void SetMarkerStyle(excel::MarkerStyle style) { m_style = style; }
    // Style numbers 1, 2, 3, 5, 8, 9, -4105, -4115, -4118, -4142, -4168; ExcelError otherwise.
    void SetMarkerStyle(int style);

    bool HasDataLabel() const { return m_hasLabel; }
    void SetHasDataLabel(bool on);
    // ExcelError when the point has no data label.
    excel::DataLabel& DataLabel();
    const excel::DataLabel& DataLabel() const;

private:
    std::optional<Colour> m_foreground;
    Fill m_backgroundKind = Fill::Unset;
    Colour m_background = 0;
    std::optional<int> m_size;
    std::optional<excel::MarkerStyle> m_style;
    bool m_hasLabel = false;
    excel::DataLabel m_label;
};

class Series {
public:
    explicit Series(Chart& chart) : m_chart(&chart) {}

    // The series name as literal text.
    const std::string& Name() const { return m_name; }
    void SetName(std::string_view name) { m_name.assign(name); }

    // One row or one column of a worksheet; ExcelError for other shapes or other books.
    void SetXValues(const Range& range);
    void SetValues(const Range& range);
    const SheetRangeRef& XValues() const { return m_x; }
    const SheetRangeRef& Values() const { return m_y; }

    excel::Border& Border() { return m_border; }
    const excel::Border& Border() const { return m_border; }

    // The series' own marker; unset follows the chart type (none for lines without markers).
    bool HasMarkerStyle() const { return m_markerStyle.has_value(); }
    excel::MarkerStyle MarkerStyle() const;
    void SetMarkerStyle(excel::MarkerStyle style) { m_markerStyle = style; }

    // Number of points: the cell count of the values range (0 before it is set).
    int PointCount() const { return m_y.CellCount(); }
    // Point p (1-based); ExcelError when p is outside 1 to PointCount().
    Point& Points(int p);
    // Formatted points by 0-based index, in index order.
    const std::map<int, Point>& FormattedPoints() const { return m_points; }

    bool HasDataLabels() const;
    // DataLabelsType::None removes every label of the series, those of its points too.
    void ApplyDataLabels(DataLabelsType type);

    // Removes the series from its chart; the object is destroyed.
    void Delete();

    void Rebind(Chart& chart) { m_chart = &chart; }

private:
    Chart* m_chart;
    std::string m_name;
    SheetRangeRef m_x, m_y;
    excel::Border m_border;
    std::optional<excel::MarkerStyle> m_markerStyle;
    std::map<int, Point> m_points;
};

class SeriesCollection {
public:
    explicit SeriesCollection(Chart& chart) : m_chart(&chart) {}
    SeriesCollection(const SeriesCollection&) = delete;
    SeriesCollection& operator=(const SeriesCollection&) = delete;

    // Appends an empty series; ExcelError when the chart holds kMaxSeriesPerChart already.
    Series& NewSeries();
    int Count() const { return static_cast<int>(m_series.size()); }
    // 1-based; ExcelError when out of range.
    Series& Item(int index);
    const Series& Item(int index) const;
    void Remove(const Series& series);
    const std::vector<std::unique_ptr<Series>>& All() const { return m_series; }
    void CopyFrom(const SeriesCollection& other);

private:
    Chart* m_chart;
    std::vector<std::unique_ptr<Series>> m_series;
};

class Gridlines {
public:
    excel::Border& Border() { return m_border; }
    const excel::Border& Border() const { return m_border; }

private:
    excel::Border m_border;
};

class TickLabels {
public:
    bool HasNumberFormat() const { return !m_format.empty(); }
    const std::string& NumberFormat() const { return m_format; }
    void SetNumberFormat(std::string_view format) { m_format.assign(format); }

private:
    std::string m_format;
};

// One axis of an XY chart. Scale values are in the axis's units. A value set turns the
// matching "IsAuto" off; reading an automatic bound gives a value derived from the data
// (the smallest value or 0, the largest value or 1; decades on a logarithmic axis).
class Axis {
public:
    Axis(Chart& chart, AxisType type) : m_chart(&chart), m_type(type) {}

    AxisType Type() const { return m_type; }

    bool HasTitle() const { return m_hasTitle; }
    void SetHasTitle(bool on) { m_hasTitle = on; }
    // ExcelError when the axis has no title.
    ChartText& AxisTitle();
    const ChartText& AxisTitle() const { return m_title; }

    bool HasMajorGridlines() const { return m_hasMajor; }
    void SetHasMajorGridlines(bool on) { m_hasMajor = on; }
    bool HasMinorGridlines() const { return m_hasMinor; }
    void SetHasMinorGridlines(bool on) { m_hasMinor = on; }
    // ExcelError when the gridlines are off.
    Gridlines& MajorGridlines();
    Gridlines& MinorGridlines();
    const Gridlines& MajorGridlines() const { return m_major; }
    const Gridlines& MinorGridlines() const { return m_minor; }

    double MinimumScale() const;
    void SetMinimumScale(double v);
    bool MinimumScaleIsAuto() const { return !m_min; }
    void SetMinimumScaleIsAuto(bool on);
    double MaximumScale() const;
    void SetMaximumScale(double v);
    bool MaximumScaleIsAuto() const { return !m_max; }
    void SetMaximumScaleIsAuto(bool on);
    // Automatic units read back as a tenth and a fifth of the scale.
    double MinorUnit() const;
    void SetMinorUnit(double v);
    bool MinorUnitIsAuto() const { return !m_minorUnit; }
    void SetMinorUnitIsAuto(bool on);
    double MajorUnit() const;
    void SetMajorUnit(double v);
    bool MajorUnitIsAuto() const { return !m_majorUnit; }
    void SetMajorUnitIsAuto(bool on);

    // Where the other axis crosses this one: CrossesAt is a value on this axis.
    // Setting CrossesAt sets Crosses to Custom.
    AxisCrosses Crosses() const { return m_crosses; }
    void SetCrosses(AxisCrosses c) { m_crosses = c; }
    void SetCrosses(int c);
    double CrossesAt() const { return m_crossesAt; }
    void SetCrossesAt(double v);

    excel::ScaleType ScaleType() const { return m_scale; }
    void SetScaleType(excel::ScaleType t) { m_scale = t; }
    void SetScaleType(int t);
    double LogBase() const { return 10; }

    TickMark MajorTickMark() const { return m_majorTick; }
    void SetMajorTickMark(TickMark t) { m_majorTick = t; }
    TickMark MinorTickMark() const { return m_minorTick; }
    void SetMinorTickMark(TickMark t) { m_minorTick = t; }
    void SetMajorTickMark(int t);
    void SetMinorTickMark(int t);
    excel::TickLabelPosition TickLabelPosition() const { return m_tickLabelPos; }
    void SetTickLabelPosition(excel::TickLabelPosition p) { m_tickLabelPos = p; }
    void SetTickLabelPosition(int p);
    excel::TickLabels& TickLabels() { return m_tickLabels; }
    const excel::TickLabels& TickLabels() const { return m_tickLabels; }

    // Removes the axis from the chart (its title goes with it); the axis object stays
    // reachable and reports IsDeleted.
    void Delete() { m_deleted = true; }
    bool IsDeleted() const { return m_deleted; }
    void Select() {}

    void Rebind(Chart& chart) { m_chart = &chart; }

private:
    void DataBounds(double& lo, double& hi) const;
    Chart* m_chart;
    AxisType m_type;
    bool m_hasTitle = false;
    ChartText m_title;
    bool m_hasMajor = false, m_hasMinor = false;
    Gridlines m_major, m_minor;
    std::optional<double> m_min, m_max, m_minorUnit, m_majorUnit;
    AxisCrosses m_crosses = AxisCrosses::Automatic;
    double m_crossesAt = 0;
    excel::ScaleType m_scale = excel::ScaleType::Linear;
    TickMark m_majorTick = TickMark::Outside, m_minorTick = TickMark::None;
    excel::TickLabelPosition m_tickLabelPos = excel::TickLabelPosition::NextToAxis;
    excel::TickLabels m_tickLabels;
    bool m_deleted = false;
};

class Interior {
public:
    bool HasColor() const { return m_color.has_value(); }
    Colour Color() const { return m_color.value_or(Rgb(255, 255, 255)); }
    void SetColor(Colour rgb);

private:
    std::optional<Colour> m_color;
};

// The inner plot area (inside the axes), placed in points within the chart area. The file
// stores it as a manual layout, so what is read back is where viewers draw it.
class PlotArea {
public:
    explicit PlotArea(Chart& chart) : m_chart(&chart) {}
    double InsideLeft() const { return m_left; }
    double InsideTop() const { return m_top; }
    double InsideWidth() const;
    double InsideHeight() const;
    void SetInsideLeft(double v);
    void SetInsideTop(double v);
    void SetInsideWidth(double v);
    void SetInsideHeight(double v);
    excel::Interior& Interior() { return m_interior; }
    const excel::Interior& Interior() const { return m_interior; }
    void Rebind(Chart& chart) { m_chart = &chart; }
    // Margins to the right and at the bottom of the chart area, in points.
    double RightMargin() const { return m_right; }
    double BottomMargin() const { return m_bottom; }

private:
    Chart* m_chart;
    // Room for the title and axis titles and tick labels.
    double m_left = 48, m_top = 30, m_right = 16, m_bottom = 40;
    excel::Interior m_interior;
};

// An XY scatter chart, embedded in a chart object or filling a chart sheet.
class Chart {
public:
    explicit Chart(Workbook& workbook);
    Chart(const Chart& other); // deep copy, same workbook, no owner
    Chart& operator=(const Chart&) = delete;

    excel::ChartType ChartType() const { return m_type; }
    void SetChartType(excel::ChartType type) { m_type = type; }
    // 75, 74, 73, 72 or -4169 (the XY scatter kinds); ExcelError otherwise.
    void SetChartType(int type);

    bool HasTitle() const { return m_hasTitle; }
    void SetHasTitle(bool on) { m_hasTitle = on; }
    // ExcelError when the chart has no title.
    ChartText& ChartTitle();
    const ChartText& ChartTitle() const { return m_title; }

    bool HasLegend() const { return m_hasLegend; }
    void SetHasLegend(bool on) { m_hasLegend = on; }

    excel::SeriesCollection& SeriesCollection() { return m_series; }
    const excel::SeriesCollection& SeriesCollection() const { return m_series; }
    Series& SeriesCollection(int index) { return m_series.Item(index); }

    // ExcelError for the secondary group (the engine draws one pair of axes).
    Axis& Axes(AxisType type, AxisGroup group = AxisGroup::Primary);
    const Axis& Axes(AxisType type) const { return type == AxisType::Category ? m_x : m_y; }
    Axis& Axes(int type, int group = 1);

    void ApplyDataLabels(DataLabelsType type, bool legendKey = false);

    excel::PlotArea& PlotArea() { return m_plotArea; }
    const excel::PlotArea& PlotArea() const { return m_plotArea; }
    // The chart area: fill and line.
    excel::Interior& ChartAreaInterior() { return m_chartArea; }
    const excel::Interior& ChartAreaInterior() const { return m_chartArea; }

    // Shapes drawn over the chart, placed in the chart area's points.
    ShapeCollection& Shapes() { return m_shapes; }
    const ShapeCollection& Shapes() const { return m_shapes; }

    // Moves the chart: kind NewSheet onto a new chart sheet named name (placed before the
    // sheet that held it), kind AsObject into a new chart object on the worksheet named name.
    // Returns the chart (this object) at its new place. ExcelError for a bad or taken
    // name, or a name that is not a worksheet for AsObject.
    Chart& Location(ChartLocation kind, std::string_view name);
    Chart& Location(int kind, std::string_view name);

    // Makes this the active chart (and its chart sheet the active sheet).
    void Activate();

    // Size of the chart area in points.
    double Width() const;
    double Height() const;

    Workbook& Parent() const { return *m_workbook; }
    ChartObject* Object() const { return m_object; }
    ChartSheet* Sheet() const { return m_sheet; }
    void SetOwner(ChartObject* object, ChartSheet* sheet) {
        m_object = object;
        m_sheet = sheet;
    }

private:
    Workbook* m_workbook;
    ChartObject* m_object = nullptr;
    ChartSheet* m_sheet = nullptr;
    excel::ChartType m_type = excel::ChartType::XYScatterLinesNoMarkers;
    bool m_hasTitle = false;
    ChartText m_title;
    bool m_hasLegend = true;
    excel::SeriesCollection m_series;
    Axis m_x, m_y;
    excel::PlotArea m_plotArea;
    excel::Interior m_chartArea;
    ShapeCollection m_shapes;
};

} // namespace vantrel::excel
