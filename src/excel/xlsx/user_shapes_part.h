#pragma once

#include "excel/chart.h"

#include <string>

namespace vantrel::excel::xlsx {

// The chart's user shapes part (root c:userShapes): each shape in a relative anchor whose
// corners are fractions of the chart area, from its position in the chart's points.
// Corners outside the chart area are clamped to its edges.
std::string UserShapesPart(const Chart& chart);

} // namespace vantrel::excel::xlsx
