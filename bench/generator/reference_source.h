#pragma once

// The reference measurement for performance work: a large, realistic analyser source with
// screens of five swept-spectrum traces (noise floor, carriers, channels), a full set of
// instrument parameters per screen and ten markers on the first screen, written as XML or
// CSV with CR LF line ends. The same options and seed always give the same bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel::bench {

inline constexpr std::uint64_t kDefaultSeed = 20090703;

struct ReferenceOptions {
    int screens = 3;   // 1..3: the reader keeps tables for three screens
    int points = 1001; // 2..1002 points per trace (X values need two points)
    std::uint64_t seed = kDefaultSeed;
};

struct SourceParameter {
    std::string id;
    std::string value;
};

struct SourceTrace {
    std::string unit;
    std::vector<std::string> levels; // one text per point, two decimals
};

struct SourceMarker {
    int number = 0; // from 1
    std::vector<SourceParameter> parameters;
};

struct SourceScreen {
    std::vector<SourceParameter> parameters; // about 65 per screen
    std::vector<std::string> frequencies;    // X of each point in Hz, as the CSV point lines carry it
    std::vector<SourceTrace> traces;         // five
    std::vector<SourceMarker> markers;       // ten on screen 0, none elsewhere
};

// One measurement, independent of the form it is written in.
struct ReferenceMeasurement {
    std::string model;
    int year = 0, month = 0, day = 0;
    std::string title;
    int points = 0;
    std::vector<SourceScreen> screens;
};

// Throws std::invalid_argument for options outside the ranges above.
ReferenceMeasurement MakeReferenceMeasurement(const ReferenceOptions& options);

// The two forms of one measurement, CR LF line ends, UTF-8.
std::string XmlText(const ReferenceMeasurement& measurement);
std::string CsvText(const ReferenceMeasurement& measurement);

} // namespace vantrel::bench
