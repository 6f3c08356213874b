// Placeholders until the cell blocks are written: every stage succeeds and writes nothing.
#include "report/configuration_block.h"
#include "report/general_info_block.h"
#include "report/marker_lists.h"
#include "report/raw_data_columns.h"

namespace vantrel {

std::int32_t WriteGeneralInfoBlock(ReportContext&, const GeneralInfo&, std::string_view, std::string_view) {
    return 0;
}
void WriteLabelledValue(excel::Worksheet&, std::int16_t& row, std::int16_t, std::string_view, std::string_view,
                        std::string_view) {
    // The counter moves although no cell is written, so a caller stacking labelled values reaches
    // the same rows as with real output: starting at row 2, five calls leave row at 7.
    ++row;
}
// Reports 0, the status of a complete table, and leaves the display units in the screen record as
// they were.
std::int32_t WriteConfigurationBlock(ReportContext&, std::int32_t, ScreenConfig&) { return 0; }
void WriteLabelledValueWithUnit(excel::Worksheet&, std::int16_t& row, std::int16_t, std::string_view, double,
                                std::string_view, std::string_view) {
    ++row;
}
// Neither column writer touches the axis table it receives by reference, so its contents after the
// call are those the caller put there.
void WriteRawDataXColumns(ReportContext&, std::int32_t, const TraceData&, const FileCounts&, const ScreenConfig&,
                          LogXAxisTable&) {}
void WriteRawDataColumns(ReportContext&, std::int32_t, std::int32_t, const double*, const double*, std::int32_t,
                         std::string_view, std::string_view, LogXAxisTable&) {}
std::int32_t WriteMarkersDetails(ReportContext&, const MarkerSummary&, const MarkerTable&, std::int32_t) { return 0; }
void WriteMarkerList(ReportContext&, const MarkerSummary&, const MarkerTable&, std::int32_t, std::int32_t,
                     std::int32_t) {}
void WriteMarkerRow(ReportContext&, excel::Worksheet&, std::int32_t& row, std::int32_t, std::string_view, double,
                    double, const ScreenMarkerAxis&, std::int32_t) {
    // Stepping the caller's row keeps the places of later rows the same as after a written marker.
    ++row;
}
void WriteDeltaMarkerRow(ReportContext&, excel::Worksheet&, std::int32_t& row, std::int32_t, std::string_view, double,
                         double, double, double, const ScreenMarkerAxis&, std::int32_t) {
    ++row;
}

} // namespace vantrel
