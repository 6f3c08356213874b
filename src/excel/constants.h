#pragma once

// Automation constants keep their numeric values, so code written against the
// spreadsheet's object model can pass the same numbers.

namespace vantrel::excel {

inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;
inline constexpr int kMaxTextLength = 32767;
// The most series one chart holds in the spreadsheet program.
inline constexpr int kMaxSeriesPerChart = 255;

enum class SheetType { Worksheet = -4167, Chart = -4109 };
enum class Placement { Before, After };

enum class ChartType {
    XYScatter = -4169,    // markers, no lines
    XYScatterSmooth = 72, // smoothed lines with markers
    XYScatterSmoothNoMarkers = 73,
    XYScatterLines = 74,          // straight lines with markers
    XYScatterLinesNoMarkers = 75, // straight lines, no markers
};

enum class ChartLocation { NewSheet = 1, AsObject = 2 };

enum class AxisType { Category = 1, Value = 2 };
enum class AxisGroup { Primary = 1, Secondary = 2 };
enum class ScaleType { Linear = -4132, Logarithmic = -4133 };
enum class AxisCrosses { Automatic = -4105, Custom = -4114, Maximum = 2, Minimum = 4 };
enum class TickMark { None = -4142, Inside = 2, Outside = 3, Cross = 4 };
enum class TickLabelPosition { None = -4142, Low = -4134, High = -4127, NextToAxis = 4 };

// Line weights of borders; drawn 0.25, 1, 2 and 3 pt.
enum class BorderWeight { Hairline = 1, Thin = 2, Medium = -4138, Thick = 4 };

enum class MarkerStyle {
    Automatic = -4105,
    None = -4142,
    Square = 1,
    Diamond = 2,
    Triangle = 3,
    Star = 5,
    Circle = 8,
    Plus = 9,
    Dash = -4115,
    Dot = -4118,
    X = -4168,
};

enum class DataLabelsType { None = -4142, ShowValue = 2 };

// The fill index value that means "no fill".
inline constexpr int kColorIndexNone = -4142;

enum class HorizontalAlignment { General = 1, Left = -4131, Center = -4108, Right = -4152 };
enum class VerticalAlignment { Top = -4160, Center = -4108, Bottom = -4107 };

enum class TextOrientation {
    Horizontal = 1,
    Upward = 2,
    Downward = 3,
    VerticalFarEast = 4,
    Vertical = 5, // letters stacked one under the other
    HorizontalRotatedFarEast = 6,
};

enum class AutoShapeType {
    Rectangle = 1,
    RoundedRectangle = 5,
    Oval = 9,
    Diamond = 4,
    IsoscelesTriangle = 7,
    Sun = 23
};

} // namespace vantrel::excel
