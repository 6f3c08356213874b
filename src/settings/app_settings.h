#pragma once

#include "common/colour.h"

#include <array>
#include <cstdint>
#include <string>

namespace vantrel {

// The seven colour defaults, in the order of the Options dialog's colour buttons:
// traces A, B, C, M, O, plot area, division line. The "Default" buttons use this table.
inline constexpr std::array<Colour, 7> kDefaultColours = {
    Rgb(0, 0, 255),   Rgb(139, 69, 19),   Rgb(205, 92, 92),   Rgb(255, 170, 200),
    Rgb(255, 150, 0), Rgb(200, 200, 199), Rgb(255, 250, 205),
};

// The option values kept in "Data.ini", in file order. One instance is owned by the
// application and passed by reference; a default-constructed record holds the defaults
// (OutputDir empty).
struct AppSettings {
    std::string OutputDir;                         // 1
    std::int32_t AutoSaveToDir = 1;                // 2, 0 or 1
    std::int32_t WarnOverwrite = 1;                // 3, 0 or 1
    std::int32_t DebugMode = 0;                    // 4, 0 or 1
    std::int32_t AlwaysOnTop = 0;                  // 5, 0 or 1
    std::int32_t CreateGraphSheets = 1;            // 6, 0 or 1
    std::int32_t LineWeightIndex = 1;              // 7, index into the "Line Weight" list
    Colour TraceColorA = kDefaultColours[0];       // 8
    Colour TraceColorB = kDefaultColours[1];       // 9
    Colour TraceColorC = kDefaultColours[2];       // 10
    Colour TraceColorM = kDefaultColours[3];       // 11
    Colour TraceColorO = kDefaultColours[4];       // 12
    Colour PlotAreaColor = kDefaultColours[5];     // 13
    Colour DivisionLineColor = kDefaultColours[6]; // 14
    std::int16_t XAxisLinearOverride = 0;          // 15, nonzero: every logarithmic X axis is drawn linear
    std::int16_t LogEnabled = 0;                   // 16, nonzero: status texts go to "Log.txt"
    double LogAxisFloor = 1000;                    // 17
    std::int16_t LogAxisFloorOn = 1;               // 18

    friend bool operator==(const AppSettings&, const AppSettings&) = default;
};

} // namespace vantrel
