/*
 * Turns the marker settings of one screen into a summary and a row of marker records. ReadMarkers
 * writes the summary, empties the screen's slots and hands over to the XML or the CSV path. Both
 * paths look up a marker by number and pass FillMarker a callable that fetches one value by its
 * id, so the conversion rules are the same for both formats. The X unit depends on m_digital,
 * which ReadScreenConfig fills, so that method has to run for the screen first.
 */
#include "reader/digital_functions.h"
#include "reader/reader_support.h"
#include "reader/source_reader.h"

#include <limits>

namespace vantrel {

using namespace reader_support;

namespace {

constexpr int kMarkersRead = 10;

// The comparison is exact: "a" or an empty text gives -1 and no error.
std::int32_t TraceIndexOf(std::string_view name) {
    if (name == "A")
        return 0;
    if (name == "B")
        return 1;
    if (name == "C")
        return 2;
    return -1;
}

} // namespace

void SourceReader::ReadMarkers(MarkerTable& markers, std::int32_t screen, MarkerSummary& summary) const {
    const double markersOn = ScreenNumber("MKRNBON", screen);
    const bool delta = ScreenParameterView("MKRDLT", screen) == "ON";
    summary.markerMode = RoundToInt16(markersOn) < 1 ? kNoMarkers : (delta ? kDeltaMarkers : kNormalMarkers);
    summary.numberedLabels = kTrue;
    summary.fixedReference =
        ScreenParameterView("MKRFIX", screen) == "ON" ? ReferenceMode::Fixed : ReferenceMode::Moving;
    // A delta measurement counts one marker less: 3 with MKRDLT "ON" gives 2. The subtraction is
    // done in 64 bits so that the smallest 32-bit value cannot overflow; only the lower bound
    // needs a check, because the count never grows.
    const std::int64_t count = static_cast<std::int64_t>(RoundToInt32(markersOn)) - (delta ? 1 : 0);
    if (count < std::numeric_limits<std::int32_t>::min())
        throw NumberOutOfRange("the marker count of screen " + std::to_string(screen) + " is outside 32 bits");
    summary.markerCount = static_cast<std::int32_t>(count);
    summary.referenceMarker = 0;
    const std::string_view selected = ScreenParameterView("MKRSEL", screen);
    // "Ref" is a word, not a number, and maps to the same 0 as referenceMarker.
    summary.selectedMarker = selected == "Ref" ? 0 : RoundToInt32(ParseNumber(selected));

    // Markers the source lacks are skipped later, so without this reset their slots would keep
    // what the table held before.
    for (std::int32_t slot = 0; slot < MarkerTable::kSlots; ++slot)
        markers.At(screen, slot) = MarkerInfo();

    // On a digital screen with a time axis the instrument gives marker positions in
    // microseconds.
    const DigitalSettings& digital = m_digital[screen];
    const MarkerXUnit xUnit = digital.digitalMode == "ON" && !IsFrequencyFunction(digital.measurementFunction)
                                  ? MarkerXUnit::Microseconds
                                  : MarkerXUnit::AsShown;
    if (m_document.IsCsv())
        ReadMarkersCsv(markers, screen, xUnit);
    else
        ReadMarkersXml(markers, screen, xUnit);
}

template <class Parameter>
void SourceReader::FillMarker(MarkerInfo& marker, std::int32_t screen, MarkerXUnit xUnit, Parameter&& parameter) {
    marker.enabled = parameter("MKRON") == "ON" ? MarkerState::On : MarkerState::Off;
    marker.markerY = ParseNumber(parameter("MKRPOSY"));
    marker.markerX = ParseNumber(parameter("MKRPOSX"));
    // 2500 from the file becomes 0.0025 seconds.
    if (xUnit == MarkerXUnit::Microseconds)
        marker.markerX = marker.markerX / 1000000;
    marker.markerPoint = RoundToInt32(ParseNumber(parameter("MKRINDEX")));
    marker.markerYDisplay = ParseNumber(parameter("MKRPOSYGUI"));
    marker.screenIndex = screen;
    marker.traceName = parameter("MKRTRACE");
    marker.traceIndex = TraceIndexOf(marker.traceName);
}

void SourceReader::ReadMarkersXml(MarkerTable& markers, std::int32_t screen, MarkerXUnit xUnit) const {
    RequireXmlDocument();
    const DecimalText screenText(screen);
    for (int m = 0; m < kMarkersRead; ++m) {
        const pugi::xml_node element = m_xmlIndex.Marker(screenText.View(), DecimalText(m + 1).View());
        // A missing marker is no error; its slot stays empty.
        if (!element)
            continue;
        FillMarker(markers.At(screen, m), screen, xUnit,
                   [&](std::string_view id) { return GetMarkerParameter(element, id); });
    }
}

void SourceReader::ReadMarkersCsv(MarkerTable& markers, std::int32_t screen, MarkerXUnit xUnit) const {
    const std::int16_t context = ContextRow(screen);
    std::int16_t sectionEnd = SectionEnd(context);
    for (int m = 0; m < kMarkersRead; ++m) {
        // Set afresh for each marker, so a search does not depend on where the previous marker was
        // found.
        std::int16_t start = Row16(context + 1);
        const std::int16_t row = CsvFindKeyValue("Marker Nb", DecimalText(m + 1).View(), start, sectionEnd);
        if (row <= 0)
            continue;
        // A marker's state is looked for in its own section; its other values, except for the
        // tenth marker, up to the end of the text, so that a value a block lacks comes from a
        // later block.
        auto parameter = [&](std::string_view id) {
            std::int16_t from = Row16(row + 1);
            std::int16_t toEndOfText = 0;
            const bool withinSection = id == "MKRON" || m == kMarkersRead - 1;
            const std::int16_t found = CsvFindKey(id, from, withinSection ? sectionEnd : toEndOfText);
            // Cell would reject row -1 with the same exception type; checking here lets the
            // message name the marker and the parameter.
            if (found < 0)
                throw CsvIndexError("marker " + std::to_string(m + 1) + " of screen " + std::to_string(screen) +
                                    " has no " + std::string(id) + " line");
            // Column 1 is the field after the key; a line with the key alone gives the empty text.
            return Csv().Cell(found, 1);
        };
        FillMarker(markers.At(screen, m), screen, xUnit, parameter);
    }
}

} // namespace vantrel
