/*
 * Models XY scatter charts: settings are checked as they are stored, automatic values are worked
 * out when read, and a chart can move between worksheets and chart sheets. Series hold cell
 * references rather than data, so an axis without a fixed bound scans the referenced cells anew at
 * each read, and automatic units follow from the bounds. Series, axes and plot area point back to
 * their chart, which is why a copy has to rebind them. The chart in turn knows its owner, a chart
 * object or a chart sheet, and takes its size from there.
 */
#include "excel/chart.h"

#include "excel/error.h"
#include "excel/sheet.h"
#include "excel/workbook.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantrel::excel {

namespace {

// Turns a range into a reference by sheet id. A single cell passes, being both one row and one
// column; a block such as 2 by 3 raises ExcelError.
SheetRangeRef RefOf(const Range& range) {
    if (range.RowCount() != 1 && range.ColumnCount() != 1)
        throw ExcelError("series data must be one row or one column, not " + range.Address());
    return {range.Parent().Id(), range.Row(), range.Column(), range.LastRow(), range.LastColumn()};
}

// A step of an axis scale: finite and above 0.
double CheckedUnit(double v, const char* what) {
    // Has to come before the comparison: NaN <= 0 is false, so the test below would let NaN
    // through.
    CheckFinite(v, what);
    if (v <= 0)
        throw ExcelError(std::string(what) + " must be above 0");
    return v;
}

} // namespace

void Border::SetColor(Colour rgb) {
    CheckColour(rgb);
    m_color = rgb;
}

void Border::SetWeight(int weight) {
    m_weight = CheckedEnum<BorderWeight>(weight, {1, 2, -4138, 4}, "border weight", "is not 1, 2, -4138 or 4");
}

// ---- Point -------------------------------------------------------------------------------

void Point::SetMarkerForegroundColor(Colour rgb) {
    CheckColour(rgb);
    m_foreground = rgb;
}

void Point::SetMarkerBackgroundColor(Colour rgb) {
    CheckColour(rgb);
    m_backgroundKind = Fill::Color;
    m_background = rgb;
}

void Point::SetMarkerBackgroundColorIndex(int index) {
    // Removing the fill changes the kind alone; a colour set earlier stays in m_background and has
    // to be read together with the kind.
    if (index != kColorIndexNone)
        throw ExcelError("marker background colour index " + std::to_string(index) + " is not supported (only -4142)");
    m_backgroundKind = Fill::None;
}

void Point::SetMarkerSize(int size) {
    if (size < 2 || size > 72)
        throw ExcelError("marker size " + std::to_string(size) + " is outside 2 to 72");
    m_size = size;
}

void Point::SetMarkerStyle(int style) {
    m_style = CheckedEnum<excel::MarkerStyle>(style, {1, 2, 3, 5, 8, 9, -4105, -4115, -4118, -4142, -4168},
                                              "marker style", "is not supported");
}

void Point::SetHasDataLabel(bool on) {
    // Switching the label off also drops its text, so switching it on again starts with an empty
    // label, which shows the point's value.
    m_hasLabel = on;
    if (!on)
        m_label = {};
}

excel::DataLabel& Point::DataLabel() {
    if (!m_hasLabel)
        throw ExcelError("the point has no data label");
    return m_label;
}

// Unlike the overload above, this one does not raise: without a label it returns an empty one.
const excel::DataLabel& Point::DataLabel() const {
    return m_label;
}

// ---- Series ------------------------------------------------------------------------------

void Series::SetXValues(const Range& range) {
    // Compares workbooks by address. The stored reference carries just a sheet id, which does not
    // tell which workbook it belongs to.
    if (&range.Parent().Parent() != &m_chart->Parent())
        throw ExcelError("series data must come from the chart's own workbook");
    m_x = RefOf(range);
}

void Series::SetValues(const Range& range) {
    if (&range.Parent().Parent() != &m_chart->Parent())
        throw ExcelError("series data must come from the chart's own workbook");
    // Set before the erase below, whose PointCount reads it. Going from 10 cells to 4 drops the
    // formats with keys 4 to 9 and keeps 0 to 3. If RefOf raises, the old values and point formats
    // are untouched.
    m_y = RefOf(range);
    // Points beyond the new length no longer exist.
    std::erase_if(m_points, [n = PointCount()](const auto& p) { return p.first >= n; });
}

excel::MarkerStyle Series::MarkerStyle() const {
    if (m_markerStyle)
        return *m_markerStyle;
    // Without a marker of its own the series follows the chart's current type, so a later
    // SetChartType changes what is read here.
    switch (m_chart->ChartType()) {
    case ChartType::XYScatterLinesNoMarkers:
    case ChartType::XYScatterSmoothNoMarkers:
        return excel::MarkerStyle::None;
    default:
        return excel::MarkerStyle::Automatic;
    }
}

Point& Series::Points(int p) {
    if (p < 1 || p > PointCount())
        throw ExcelError("the series \"" + m_name + "\" has no point " + std::to_string(p) + " (it has " +
                         std::to_string(PointCount()) + ")");
    // Creates the entry when missing, so merely asking for a point lists it in FormattedPoints,
    // with its parts unset. Point 1 has key 0. The reference survives the addition of other
    // points, as map nodes do not move.
    return m_points[p - 1];
}

bool Series::HasDataLabels() const {
    return std::any_of(m_points.begin(), m_points.end(), [](const auto& p) { return p.second.HasDataLabel(); });
}

void Series::ApplyDataLabels(DataLabelsType type) {
    if (type != DataLabelsType::None)
        throw ExcelError("only data labels of type -4142 (none) are supported");
    // Visiting the stored points is enough: a point without an entry has never been given a label.
    for (auto& [index, point] : m_points)
        point.SetHasDataLabel(false);
}

void Series::Delete() {
    // Destroys this object, so nothing may touch the series after this call.
    m_chart->SeriesCollection().Remove(*this);
}

Series& SeriesCollection::NewSeries() {
    if (Count() >= kMaxSeriesPerChart)
        throw ExcelError("a chart holds at most " + std::to_string(kMaxSeriesPerChart) + " series");
    m_series.push_back(std::make_unique<Series>(*m_chart));
    return *m_series.back();
}

Series& SeriesCollection::Item(int index) {
    if (index < 1 || index > Count())
        throw ExcelError("the chart has no series " + std::to_string(index) + " (it has " + std::to_string(Count()) +
                         ")");
    return *m_series[static_cast<std::size_t>(index - 1)];
}

const Series& SeriesCollection::Item(int index) const {
    // The cast is harmless because the other overload changes nothing; it just checks the index
    // and looks the series up.
    return const_cast<SeriesCollection*>(this)->Item(index);
}

void SeriesCollection::Remove(const Series& series) {
    // Matches by address, not by content: a series of another chart removes nothing, and two alike
    // series stay distinct. Those behind the removed one move down by one index.
    std::erase_if(m_series, [&](const auto& p) { return p.get() == &series; });
}

void SeriesCollection::CopyFrom(const SeriesCollection& other) {
    m_series.clear();
    for (const auto& s : other.m_series) {
        m_series.push_back(std::make_unique<Series>(*s));
        // The copied series still points to the chart it came from; without this its point checks,
        // marker default and Delete would use that chart.
        m_series.back()->Rebind(*m_chart);
    }
}

// ---- Axis --------------------------------------------------------------------------------

ChartText& Axis::AxisTitle() {
    if (!m_hasTitle)
        throw ExcelError("the axis has no title");
    return m_title;
}

Gridlines& Axis::MajorGridlines() {
    if (!m_hasMajor)
        throw ExcelError("the axis has no major gridlines");
    return m_major;
}

Gridlines& Axis::MinorGridlines() {
    if (!m_hasMinor)
        throw ExcelError("the axis has no minor gridlines");
    return m_minor;
}

// Finds the smallest and largest number among the cells the series refer to: x values for the
// category axis, y values for the other. With no usable number lo stays at plus infinity and hi at
// minus infinity, which callers detect with isfinite.
void Axis::DataBounds(double& lo, double& hi) const {
    lo = std::numeric_limits<double>::infinity();
    hi = -lo;
    const Workbook& wb = m_chart->Parent();
    for (const auto& s : m_chart->SeriesCollection().All()) {
        const SheetRangeRef& ref = m_type == AxisType::Category ? s->XValues() : s->Values();
        // The cast also yields null for a sheet that is not a worksheet; such a series adds
        // nothing to the bounds.
        const auto* sheet = dynamic_cast<const Worksheet*>(wb.FindSheet(ref.sheetId));
        if (!sheet)
            continue;
        for (int r = ref.firstRow; r <= ref.lastRow; ++r)
            for (int c = ref.firstColumn; c <= ref.lastColumn; ++c)
                if (const Cell* cell = sheet->Store().Find(r - 1, c - 1); cell && cell->type == CellType::Number) {
                    // Zero and negative numbers have no logarithm, so they must not set a bound
                    // that is then passed to log10.
                    if (m_scale == excel::ScaleType::Logarithmic && cell->number <= 0)
                        continue;
                    lo = std::min(lo, cell->number);
                    hi = std::max(hi, cell->number);
                }
    }
}

// A fixed bound wins; otherwise data from 3 to 250 gives 0 on a linear axis and 1 on a logarithmic
// one, since floor(log10(3)) is 0. Linear data from -5 up gives -5. Without data the result is 0,
// or 1 when logarithmic.
double Axis::MinimumScale() const {
    if (m_min)
        return *m_min;
    double lo, hi;
    DataBounds(lo, hi);
    if (m_scale == excel::ScaleType::Logarithmic)
        return std::isfinite(lo) ? std::pow(10.0, std::floor(std::log10(lo))) : 1;
    return std::isfinite(lo) ? std::min(lo, 0.0) : 0;
}

double Axis::MaximumScale() const {
    if (m_max)
        return *m_max;
    double lo, hi;
    DataBounds(lo, hi);
    // Rounds up to a whole decade: 250 has a logarithm of about 2.4, which becomes 3 and gives
    // 1000.
    if (m_scale == excel::ScaleType::Logarithmic)
        return std::isfinite(hi) ? std::pow(10.0, std::ceil(std::log10(hi))) : 10;
    // The minimum may be fixed above the data: with 300 set and a largest value of 250 the result
    // is 301. Data of nothing but zeros gives 1, so a linear automatic scale keeps some length.
    const double minimum = MinimumScale();
    return std::isfinite(hi) && hi > minimum ? hi : minimum + 1;
}

void Axis::SetMinimumScale(double v) {
    CheckFinite(v, "MinimumScale");
    m_min = v;
}
void Axis::SetMaximumScale(double v) {
    CheckFinite(v, "MaximumScale");
    m_max = v;
}
// Turning "IsAuto" off pins the value that is read now.
void Axis::SetMinimumScaleIsAuto(bool on) {
    m_min = on ? std::nullopt : std::optional(MinimumScale());
}
void Axis::SetMaximumScaleIsAuto(bool on) {
    m_max = on ? std::nullopt : std::optional(MaximumScale());
}

double Axis::MinorUnit() const {
    if (m_minorUnit)
        return *m_minorUnit;
    // Follows the bounds as they read now, fixed or automatic: a scale from 0 to 250 gives 25 here
    // and 50 for the major unit. A logarithmic axis steps by a factor of 10.
    return m_scale == excel::ScaleType::Logarithmic ? 10 : (MaximumScale() - MinimumScale()) / 10;
}
double Axis::MajorUnit() const {
    if (m_majorUnit)
        return *m_majorUnit;
    return m_scale == excel::ScaleType::Logarithmic ? 10 : (MaximumScale() - MinimumScale()) / 5;
}
void Axis::SetMinorUnit(double v) {
    m_minorUnit = CheckedUnit(v, "MinorUnit");
}
void Axis::SetMajorUnit(double v) {
    m_majorUnit = CheckedUnit(v, "MajorUnit");
}
void Axis::SetMinorUnitIsAuto(bool on) {
    // MinorUnit returns a unit already set, so switching automatic off twice keeps the first
    // value.
    m_minorUnit = on ? std::nullopt : std::optional(MinorUnit());
}
void Axis::SetMajorUnitIsAuto(bool on) {
    m_majorUnit = on ? std::nullopt : std::optional(MajorUnit());
}

void Axis::SetCrosses(int c) {
    m_crosses = CheckedEnum<AxisCrosses>(c, {-4105, -4114, 2, 4}, "Crosses value", "is not -4105, -4114, 2 or 4");
}

void Axis::SetCrossesAt(double v) {
    CheckFinite(v, "CrossesAt");
    m_crossesAt = v;
    // A later SetCrosses leaves the stored value alone, so CrossesAt counts only while Crosses is
    // Custom.
    m_crosses = AxisCrosses::Custom;
}

void Axis::SetScaleType(int t) {
    // Automatic bounds and units change with the scale type at the next read, as none of them is
    // cached; values set by hand stay.
    m_scale = CheckedEnum<excel::ScaleType>(t, {-4132, -4133}, "ScaleType", "is not -4132 or -4133");
}

void Axis::SetMajorTickMark(int t) {
    m_majorTick = CheckedEnum<TickMark>(t, {-4142, 2, 3, 4}, "tick mark", "is not -4142, 2, 3 or 4");
}
void Axis::SetMinorTickMark(int t) {
    m_minorTick = CheckedEnum<TickMark>(t, {-4142, 2, 3, 4}, "tick mark", "is not -4142, 2, 3 or 4");
}

void Axis::SetTickLabelPosition(int p) {
    m_tickLabelPos = CheckedEnum<excel::TickLabelPosition>(p, {-4142, -4134, -4127, 4}, "tick label position",
                                                           "is not -4142, -4134, -4127 or 4");
}

// ---- Interior, PlotArea ------------------------------------------------------------------

void Interior::SetColor(Colour rgb) {
    CheckColour(rgb);
    m_color = rgb;
}

// The width is not stored but is what the margins leave, so a chart that is resized keeps its
// margins and its inner area stretches or shrinks, down to 0.
double PlotArea::InsideWidth() const {
    return std::max(0.0, m_chart->Width() - m_left - m_right);
}
double PlotArea::InsideHeight() const {
    return std::max(0.0, m_chart->Height() - m_top - m_bottom);
}

void PlotArea::SetInsideLeft(double v) {
    CheckFinite(v, "InsideLeft");
    // Read before m_left changes, so that the area moves instead of stretching. On a chart 480
    // wide with margins 48 and 16 the width is 416: a left of 60 makes the right margin 4, while
    // 100 would need -36, so the margin becomes 0 and the width shrinks to 380.
    double width = InsideWidth();
    m_left = std::clamp(v, 0.0, m_chart->Width());
    m_right = std::max(0.0, m_chart->Width() - m_left - width);
}
void PlotArea::SetInsideTop(double v) {
    CheckFinite(v, "InsideTop");
    double height = InsideHeight();
    m_top = std::clamp(v, 0.0, m_chart->Height());
    m_bottom = std::max(0.0, m_chart->Height() - m_top - height);
}
void PlotArea::SetInsideWidth(double v) {
    CheckFinite(v, "InsideWidth");
    // The left edge stays and the right margin takes up the change: 400 on a chart 480 wide with
    // left 48 leaves 32. A width beyond 432 is cut to that, so set the left edge before the width
    // when both change. A negative width counts as 0.
    m_right = std::max(0.0, m_chart->Width() - m_left - std::max(v, 0.0));
}
void PlotArea::SetInsideHeight(double v) {
    CheckFinite(v, "InsideHeight");
    m_bottom = std::max(0.0, m_chart->Height() - m_top - std::max(v, 0.0));
}

// ---- Chart -------------------------------------------------------------------------------

Chart::Chart(Workbook& workbook)
    : m_workbook(&workbook), m_series(*this), m_x(*this, AxisType::Category), m_y(*this, AxisType::Value),
      m_plotArea(*this) {}

// The owner pointers are left null, so the copy reports the size of a chart sheet until SetOwner
// gives it a chart object.
Chart::Chart(const Chart& other)
    : m_workbook(other.m_workbook), m_type(other.m_type), m_hasTitle(other.m_hasTitle), m_title(other.m_title),
      m_hasLegend(other.m_hasLegend), m_series(*this), m_x(other.m_x), m_y(other.m_y), m_plotArea(other.m_plotArea),
      m_chartArea(other.m_chartArea), m_shapes(other.m_shapes) {
    // Series are cloned one by one, since the collection cannot be copied. Axes and plot area were
    // copied with their pointer to the other chart and would read its data and size without the
    // rebinding below.
    m_series.CopyFrom(other.m_series);
    m_x.Rebind(*this);
    m_y.Rebind(*this);
    m_plotArea.Rebind(*this);
}

void Chart::SetChartType(int type) {
    m_type = CheckedEnum<excel::ChartType>(type, {-4169, 72, 73, 74, 75}, "chart type",
                                           "is not supported (XY scatter types only)");
}

ChartText& Chart::ChartTitle() {
    if (!m_hasTitle)
        throw ExcelError("the chart has no title");
    return m_title;
}

Axis& Chart::Axes(AxisType type, AxisGroup group) {
    if (group != AxisGroup::Primary)
        throw ExcelError("the chart has no secondary axes");
    return type == AxisType::Category ? m_x : m_y;
}

Axis& Chart::Axes(int type, int group) {
    const auto axis = CheckedEnum<AxisType>(type, {1, 2}, "axis type", "is not 1 or 2");
    if (group != 1)
        throw ExcelError("the chart has no secondary axes");
    return Axes(axis, AxisGroup::Primary);
}

void Chart::ApplyDataLabels(DataLabelsType type, bool /*legendKey*/) {
    for (const auto& s : m_series.All())
        s->ApplyDataLabels(type);
}

Chart& Chart::Location(int kind, std::string_view name) {
    return Location(CheckedEnum<ChartLocation>(kind, {1, 2}, "chart location", "is not 1 or 2"), name);
}

// Ownership of the chart is taken out of the old holder before that holder is removed; otherwise
// this object would be destroyed in the middle of its own method. The chart must have an owner, as
// both branches reach the old place through it.
Chart& Chart::Location(ChartLocation kind, std::string_view name) {
    Workbook& wb = *m_workbook;
    if (kind == ChartLocation::AsObject) {
        // Looked up before anything is released, so a wrong name raises while the chart is still
        // in its place.
        auto* target = dynamic_cast<Worksheet*>(wb.FindSheet(name));
        if (!target)
            throw ExcelError("there is no worksheet named \"" + std::string(name) + "\"");
        std::unique_ptr<Chart> self;
        // Remembered now because m_sheet describes the current owner, which is about to change.
        ChartSheet* oldSheet = m_sheet;
        if (m_object) {
            if (&m_object->Parent() == target)
                return *this;
            ChartObject* object = m_object;
            self = object->ReleaseChart();
            object->Parent().RemoveChartObject(*object);
        } else {
            self = oldSheet->ReleaseChart();
        }
        // Taken before the move below, which leaves self empty.
        Chart* chart = self.get();
        target->AddChartObject(std::move(self));
        // A chart that filled a sheet leaves that sheet without content, so the sheet goes and the
        // target worksheet becomes active in its stead. A move from another worksheet skips this.
        if (oldSheet) {
            wb.RemoveSheet(*oldSheet);
            target->Activate();
        }
        wb.SetActiveChart(chart);
        return *chart;
    }
    // Already on a chart sheet: the move comes down to a rename, and the sheet keeps its position.
    if (m_sheet) {
        if (m_sheet->Name() != name)
            m_sheet->SetName(name);
        return *this;
    }
    // Checked before the release, so that a bad or taken name leaves the chart embedded as it was.
    wb.CheckSheetName(name, nullptr);
    ChartObject* object = m_object;
    // The worksheet and its position are fetched while the chart object still exists;
    // RemoveChartObject ends it, and object must not be used after that.
    Worksheet& holder = object->Parent();
    std::size_t position = static_cast<std::size_t>(wb.IndexOf(holder));
    std::unique_ptr<Chart> self = object->ReleaseChart();
    holder.RemoveChartObject(*object);
    Chart* chart = self.get();
    ChartSheet& sheet = wb.InsertChartSheet(position, std::string(name), std::move(self));
    sheet.Activate();
    return *chart;
}

void Chart::Activate() {
    if (m_sheet)
        m_sheet->Activate();
    else
        m_workbook->SetActiveChart(this);
}

double Chart::Width() const {
    // A chart with no chart object, be it on a chart sheet or a fresh copy without owner, has the
    // fixed chart sheet size.
    return m_object ? m_object->Width() : ChartSheet::kWidthPoints;
}
double Chart::Height() const {
    return m_object ? m_object->Height() : ChartSheet::kHeightPoints;
}

} // namespace vantrel::excel
