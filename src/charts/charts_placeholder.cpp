// Placeholders until the charts are built: the chart stages create nothing yet.
#include "charts/chart_format.h"
#include "charts/chart_markers.h"
#include "charts/graph_sheets.h"
#include "charts/trace_series.h"

namespace vantrel {

// The index is ignored, so 0 (hairline) and 3 (thick) also give 2, the thin weight.
std::int32_t SeriesBorderWeight(std::int32_t) { return 2; }
// Every trace gets trace A's colour, the setting that also serves unknown letters.
Colour TraceColour(const AppSettings& settings, std::int32_t) { return settings.TraceColorA; }
// Leaves xRange and the screen's seriesRowOffset as the caller had them.
void AddTraceSeries(ReportContext&, const ScreenConfig&, std::int32_t, excel::Range&, std::int16_t, std::int16_t,
                    std::int32_t) {}
void FormatScreenChart(ReportContext&, const ScreenConfig&, const FileCounts&, std::string_view, std::int32_t,
                       std::int32_t, const LogXAxisTable&) {}
void DrawScreenMarkers(ReportContext&, const MarkerSummary&, const MarkerTable&, const FileCounts&, std::int32_t) {}
// Returns without a warning box, even for a marker whose traceIndex is -1.
void DrawMarkerPoint(ReportContext&, const MarkerInfo&, Colour, Colour, std::int32_t, std::int32_t,
                     std::string_view) {}
void CopyGraphsToSheets(ReportContext&, const FileCounts&, const MarkerSummary&, const MarkerTable&,
                        const LogXAxisTable&) {}
// Divides nothing, so one point per trace raises no ArithmeticError here.
void MarkReferencePoint(ReportContext&, excel::Chart&, const MarkerInfo&, const FileCounts&) {}

} // namespace vantrel
