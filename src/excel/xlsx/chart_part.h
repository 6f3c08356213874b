#pragma once

#include "excel/chart.h"
#include "excel/workbook.h"
#include "excel/xlsx/worksheet_part.h"
#include "excel/xlsx/xml_writer.h"

#include <functional>
#include <string>

namespace vantrel::excel::xlsx {

// What the chart writer needs of the rest of the package: the worksheets its series read,
// and the number texts already written for their cells.
struct ChartContext {
    const Workbook& workbook;
    // The written numbers of a worksheet, or nullptr.
    std::function<const FormattedNumbers*(std::uint32_t sheetId)> numbers;
    bool hasUserShapes = false; // relationship rId1 of the chart's rels
};

// xl/charts/chartN.xml: one XY scatter chart, series with references and cached values.
std::string ChartPart(const Chart& chart, const ChartContext& context);

// Element writers, in the order the chart part uses them.
void WriteRichText(XmlWriter& w, std::string_view text, bool rotated, int sizeHundredths);
void WriteTitle(XmlWriter& w, std::string_view text, bool rotated, int sizeHundredths);
void WriteMarker(XmlWriter& w, MarkerStyle style, int size, const Point* point);
// A formatted point of a series of a chart of `type`; seriesLine is the series' border, repeated
// in the point's shape properties.
void WriteDataPoint(XmlWriter& w, int index, const Point& point, ChartType type, const Border& seriesLine);
void WriteDataLabels(XmlWriter& w, const Series& series);
// 'Sheet name'!$F$12:$F$1013, or #REF! when the sheet is gone.
std::string RangeFormula(const Workbook& workbook, const SheetRangeRef& ref);
void WriteNumberReference(XmlWriter& w, std::string_view element, const SheetRangeRef& ref, const ChartContext& ctx);
// axis is the axis written; other the axis that crosses it (its Crosses and CrossesAt place
// this one, since the file stores the crossing on the crossing axis).
void WriteValueAxis(XmlWriter& w, const Axis& axis, const Axis& other, int id, int crossId);
void WriteScaling(XmlWriter& w, const Axis& axis);

} // namespace vantrel::excel::xlsx
