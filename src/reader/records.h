#pragma once

#include "reader/reader_errors.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel {

// Flags held as 16-bit integers use -1 for true and 0 for false.
inline constexpr std::int16_t kTrue = -1;
inline constexpr std::int16_t kFalse = 0;
constexpr std::int16_t Flag(bool value) {
    return value ? kTrue : kFalse;
}

// The flags below that say what they mean are enums with the flags' 16-bit values.
// How an axis is scaled.
enum class AxisScale : std::int16_t { Linear = kFalse, Logarithmic = kTrue };
// What a screen's X axis shows: frequency, or (zero span) time.
enum class XAxisKind : std::int16_t { Frequency = kFalse, Time = kTrue };
// Whether a marker is on.
enum class MarkerState : std::int16_t { Off = kFalse, On = kTrue };
// Where a delta marker's reference stands: fixed where it was set, or moving with the markers.
enum class ReferenceMode : std::int16_t { Moving = kFalse, Fixed = kTrue };

// Most points a trace can hold; the trace arrays have this many slots.
inline constexpr int kMaxPoints = 1002;

// A fixed table of per-screen records. Every access checks the screen and throws
// ScreenOutOfRange (naming the table) outside 0..Slots-1, so a source with more screens than
// the table holds fails instead of reading past it.
template <class Record, int N> class ScreenTable {
public:
    static constexpr int kSlots = N;

    explicit ScreenTable(std::string_view name) : m_name(name) {}

    Record& operator[](std::int32_t screen) { return m_slots[Check(screen)]; }
    const Record& operator[](std::int32_t screen) const { return m_slots[Check(screen)]; }

private:
    std::size_t Check(std::int32_t screen) const {
        if (screen < 0 || screen >= N)
            throw ScreenOutOfRange(std::string(m_name), screen, N);
        return static_cast<std::size_t>(screen);
    }

    std::string_view m_name;
    std::array<Record, N> m_slots{};
};

// File-level facts printed in the report's header.
struct GeneralInfo {
    std::string sourcePath;
    std::string model;           // as written in the file
    std::string measurementDate; // year-month-day joined with "-", texts as they stand
    std::string title;
};

struct FileCounts {
    std::int32_t screenCount = 0;       // screens 0..screenCount-1 are converted
    std::int32_t traceTableCount = 0;   // trace tables of all screens together
    std::int32_t pointsPerTrace = 0;    // points of every trace of every screen
    std::int32_t verticalDivisions = 0; // 10 once read
};

// The settings of one screen; refilled screen by screen, fields a screen does not set keep
// the previous screen's values.
struct ScreenConfig {
    double centerFrequency = 0;       // Hz
    double span = 0;                  // Hz; 0 is zero span (time axis)
    double startFrequency = 0;        // Hz
    double stopFrequency = 0;         // Hz
    double frequencyOffset = 0;       // Hz, 0 unless the offset is on
    double sweepTime = 0;             // seconds
    double resolutionBandwidth = 0;   // Hz
    double videoBandwidth = 0;        // Hz
    double referenceLevel = 0;        // in unitText
    double referenceLevelDisplay = 0; // the reference level as the vertical axis uses it
    double referenceOffset = 0;       // dB, 0 unless the offset is on
    std::int32_t unitCode = 0;        // 0..6 spectrum units, 7..12 digital functions
    std::string unitText;
    AxisScale logScale = AxisScale::Linear; // the vertical axis; logarithmic is dB
    double divisionScale = 0;               // vertical scale per division
    double attenuation = 0;                 // dB
    std::int32_t impedance = 0;             // ohms; 75 selects the 75-ohm level conversions
};

// The digital (time-domain) settings of a screen; times are in microseconds.
struct DigitalSettings {
    std::string digitalMode; // "ON" marks a digital measurement
    std::string measurementFunction;
    double startTime = 0;
    double stopTime = 0;
    double horizontalScale = 0;
    double captureTime = 0;
    double captureBandwidth = 0;
};

// Display unit and factor of a screen's time, vertical, frequency and level values. The
// defaults are the values a run starts with.
struct DisplayScales {
    std::string timeUnit = "sec";
    double timeFactor = 1; // display units per second: raw times are multiplied by it
    std::string verticalUnit = "dBm";
    double verticalFactor = 1; // raw units per display unit: raw values are divided by it
    std::string frequencyUnit = "Hz";
    double frequencyFactor = 1; // hertz per display unit: raw frequencies are divided by it
    std::string levelUnit = "dBm";
    double levelFactor = 1; // display units per raw unit: raw levels are multiplied by it
};

// The values of a screen that the trace and X-axis steps take from its configuration.
struct ScreenValues {
    double span = 0;
    double startFrequency = 0;
    double stopFrequency = 0;
    double sweepTime = 0;
    std::string unitText;
};

// Points, X values and levels of the current trace of a screen.
struct TraceData {
    std::int32_t traceCount = 0;
    std::array<double, kMaxPoints> pointIndex{};
    std::array<double, kMaxPoints> xValues{};
    std::array<double, kMaxPoints> levels{};
    std::array<double, kMaxPoints> levelsCopy{};
    std::string tableUnit;  // the unit written with the trace's table
    std::string screenUnit; // unitText of the screen
};

// One marker; the default is the empty record of a slot without marker.
struct MarkerInfo {
    MarkerState enabled = MarkerState::Off;
    std::int32_t traceIndex = -1; // 0, 1, 2 for traces "A", "B", "C"; -1 otherwise
    std::string traceName;
    std::int32_t screenIndex = -1; // -1 for a slot without marker
    std::int32_t markerPoint = 0;
    double markerX = 0; // seconds on a digital time axis
    double markerY = 0;
    double markerYDisplay = 0;
};

// Markers of screens 0..2 by slots 0..11; slot m holds marker number m + 1, slots 10 and 11
// are never filled from a file.
class MarkerTable {
public:
    static constexpr int kScreens = 3;
    static constexpr int kSlots = 12;

    // Throws ScreenOutOfRange for a screen outside 0..2, IndexOutOfRange for a slot outside 0..11.
    MarkerInfo& At(std::int32_t screen, std::int32_t slot) { return m_rows[Check(screen, slot)][slot]; }
    const MarkerInfo& At(std::int32_t screen, std::int32_t slot) const { return m_rows[Check(screen, slot)][slot]; }

private:
    static std::size_t Check(std::int32_t screen, std::int32_t slot) {
        if (screen < 0 || screen >= kScreens)
            throw ScreenOutOfRange("marker", screen, kScreens);
        if (slot < 0 || slot >= kSlots)
            throw IndexOutOfRange("marker slot " + std::to_string(slot) + " is outside 0 to 11");
        return static_cast<std::size_t>(screen);
    }

    // Default-initialised: each MarkerInfo takes its member defaults all the same, and clang 14
    // crashes on the value-initialisation of this nested array where the table is a local.
    std::array<std::array<MarkerInfo, kSlots>, kScreens> m_rows;
};

// The values of MarkerSummary::markerMode.
inline constexpr std::int32_t kNoMarkers = 0;
inline constexpr std::int32_t kNormalMarkers = 1;
inline constexpr std::int32_t kDeltaMarkers = 2;

// The marker settings of one screen.
struct MarkerSummary {
    std::int32_t markerMode = kNoMarkers; // kNoMarkers, kNormalMarkers or kDeltaMarkers
    std::int16_t numberedLabels = kFalse; // true once read
    ReferenceMode fixedReference = ReferenceMode::Moving;
    std::int32_t markerCount = 0;
    std::int32_t referenceMarker = 0; // slot of the reference marker
    std::int32_t selectedMarker = 0;
};

// Per-screen X-axis facts for the marker lists and marker drawing.
struct ScreenMarkerAxis {
    XAxisKind zeroSpan = XAxisKind::Frequency; // time for a zero span
    std::string levelUnit;                     // the screen's unitText
};

struct XAxisInfo {
    double xStart = 0; // display units
    double xStop = 0;  // display units
    std::string xUnit;
    double xFactor = 0; // raw X values to display units
    XAxisKind timeAxis = XAxisKind::Frequency;
};

struct LogXAxisRange {
    double axisMaximum = 0;
    double axisMinimum = 0;
    double stopScaled = 0;  // X end in display units
    double startScaled = 0; // X start in display units
    std::int16_t startBelowZero = kFalse;
    AxisScale logAxis = AxisScale::Linear;
};

} // namespace vantrel
