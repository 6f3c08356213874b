/*
 * Lists the markers of one screen on the details sheet and again on the report sheet, each row
 * giving a label, an X position and a level with their units. WriteMarkersDetails activates each
 * sheet in turn and WriteMarkerList fills whichever is active, choosing a normal or a delta row
 * for each enabled marker. Both kinds pass through MarkerX and MarkerY, which pick unit and number
 * format, and end in WriteRow, which moves the shared row counter. Zero-span positions rely on the
 * axis data in the screen record, so that must be filled in first.
 */
#include "report/marker_lists.h"

#include "common/checked.h"
#include "excel/workbook.h"
#include "reader/source_reader.h"
#include "report/report_support.h"

#include <string>

namespace vantrel {

namespace {

constexpr int kListedMarkers = 10;
constexpr std::string_view kXFormat = "0.#########";

struct Shown {
    double value = 0;
    std::string_view unit;
    std::string_view format;
};

bool ContainsDb(std::string_view unit) {
    // Comparing i + 1 with the size keeps an empty unit out of the loop, where size() - 1 would
    // wrap round to a huge number. "dBm" and "DB" match, a lone "d" does not.
    for (std::size_t i = 0; i + 1 < unit.size(); ++i)
        if ((unit[i] == 'd' || unit[i] == 'D') && (unit[i + 1] == 'b' || unit[i + 1] == 'B'))
            return true;
    return false;
}

ScaledValue ZeroSpanX(const ScreenRecord& screen, double x) {
    const XAxisInfo& axis = screen.xAxis;
    // An X factor of 0 throws here, before WriteRow has written a cell of the row.
    return {Quotient(x, axis.xFactor, "the marker X position (time-axis factor)"), axis.xUnit};
}

// The two row kinds differ in how a zero-span X is shown: a normal row shows a digital
// screen's time in engineering form and a spectrum screen's in the axis unit, a delta row the
// other way round.
enum class RowKind { Normal, Delta };

ScaledValue MarkerX(const ReportContext& context, std::int32_t s, double x, const ScreenMarkerAxis& axis,
                    RowKind kind) {
    // Frequency positions are scaled alike for both row kinds; only time positions depend on the
    // kind.
    if (axis.zeroSpan == XAxisKind::Frequency)
        return FormatFrequency(x);
    const bool digitalScreen = report_support::IsDigitalScreen(context.reader.Digital(s));
    const bool engineeringTime = kind == RowKind::Normal ? digitalScreen : !digitalScreen;
    return engineeringTime ? FormatTime(x) : ZeroSpanX(context.screens[s], x);
}

Shown MarkerY(double y, const ScreenMarkerAxis& axis, RowKind kind) {
    const std::string_view unit = axis.levelUnit;
    auto engineering = [](const ScaledValue& v) { return Shown{v.value, v.unit, "0.000"}; };
    // The exact unit names are tested before the dB search. "V" and "Hz" are rescaled for normal
    // rows only; in a delta row they fall through to the last return and stand as read.
    if (unit == "Volts" || (kind == RowKind::Normal && unit == "V"))
        return engineering(FormatVolts(y));
    if (unit == "Watts")
        return engineering(FormatWatts(y));
    if (kind == RowKind::Normal && unit == "Hz")
        return engineering(FormatFrequency(y));
    if (ContainsDb(unit))
        // A difference of two levels in a dB unit is a plain dB figure.
        return {y, kind == RowKind::Delta ? std::string_view("dB") : unit, "0.00"};
    return {y, unit, "0.000"};
}

// Fills five adjacent cells, c to c + 4, so a list starting in column A ends in E and one starting
// in J ends in N.
void WriteRow(excel::Worksheet& sheet, std::int32_t& row, std::int32_t c, std::string_view label, const ScaledValue& x,
              const Shown& y) {
    excel::Range labelCell = sheet.Cells(row, c);
    labelCell.SetValue(label);
    labelCell.Font().SetItalic(true);
    excel::Range xCell = sheet.Cells(row, c + 1);
    xCell.SetValue(x.value);
    xCell.SetNumberFormat(kXFormat);
    sheet.Cells(row, c + 2).SetValue(Trim(x.unit));
    excel::Range yCell = sheet.Cells(row, c + 3);
    yCell.SetValue(y.value);
    yCell.SetNumberFormat(y.format);
    sheet.Cells(row, c + 4).SetValue(Trim(y.unit));
    ++row;
}

} // namespace

void WriteMarkerRow(ReportContext& context, excel::Worksheet& sheet, std::int32_t& row, std::int32_t c,
                    std::string_view label, double markerX, double markerY, const ScreenMarkerAxis& axis,
                    std::int32_t s) {
    WriteRow(sheet, row, c, label, MarkerX(context, s, markerX, axis, RowKind::Normal),
             MarkerY(markerY, axis, RowKind::Normal));
}

void WriteDeltaMarkerRow(ReportContext& context, excel::Worksheet& sheet, std::int32_t& row, std::int32_t c,
                         std::string_view label, double markerX, double markerY, double referenceX, double referenceY,
                         const ScreenMarkerAxis& axis, std::int32_t s) {
    // Offset and reference are added before any scaling, while both are still in the same base
    // unit: a reference level of -10 with an offset of -3 is listed as -13.
    WriteRow(sheet, row, c, label, MarkerX(context, s, markerX + referenceX, axis, RowKind::Delta),
             MarkerY(markerY + referenceY, axis, RowKind::Delta));
}

void WriteMarkerList(ReportContext& context, const MarkerSummary& summary, const MarkerTable& markers,
                     std::int32_t topRowOffset, std::int32_t c, std::int32_t s) {
    excel::Worksheet& sheet = context.workbook.ActiveWorksheet();
    // With 17 rows per screen, screen 1 starts at row 20 for an offset of 3 and at row 26 for an
    // offset of 9.
    const std::int32_t top = layout::kRowsPerScreen * s + topRowOffset;
    excel::Range title = sheet.Cells(top, c);
    title.SetValue("Marker List Screen" + report_support::ScreenNumberText(s));
    title.Font().SetItalic(true);
    if (summary.markerMode == kNoMarkers)
        return;

    const bool delta = summary.markerMode == kDeltaMarkers;
    // The reference is looked up in delta mode only, so its index need not be valid otherwise. The
    // pointer is null in the other modes, and each use below tests delta first.
    const MarkerInfo* reference = delta ? &markers.At(s, summary.referenceMarker) : nullptr;
    std::int32_t row = top + 2;
    for (int m = 0; m < kListedMarkers; ++m) {
        const MarkerInfo& marker = markers.At(s, m);
        // A marker that is off takes no row, yet the label keeps its own number: with only the
        // first and fourth on, "1" and "4" stand in adjacent rows.
        if (marker.enabled == MarkerState::Off)
            continue;
        const ScreenMarkerAxis& axis = context.screens[marker.screenIndex].markerAxis;
        const std::string label = std::to_string(m + 1);
        // The reference marker holds an absolute position, the others offsets from it: adding it to
        // itself would list it at twice its frequency and level.
        if (delta && m != summary.referenceMarker)
            WriteDeltaMarkerRow(context, sheet, row, c, label, marker.markerX, marker.markerY, reference->markerX,
                                reference->markerY, axis, s);
        else
            WriteMarkerRow(context, sheet, row, c, label, marker.markerX, marker.markerY, axis, s);
    }
    // This extra row comes last, also when the loop has listed the same marker under its number.
    // Ten markers and this row fill top + 2 to top + 12, clear of the next screen's list at top +
    // 17.
    if (delta && reference->enabled == MarkerState::On)
        WriteMarkerRow(context, sheet, row, c, "Reference", reference->markerX, reference->markerY,
                       context.screens[reference->screenIndex].markerAxis, s);
}

void WriteMarkersDetails(ReportContext& context, const MarkerSummary& summary, const MarkerTable& markers,
                         std::int32_t s) {
    context.workbook.Sheets("Markers Details").Activate();
    // Cell A1 is common to all screens, so each call writes the same heading again.
    excel::Range heading = context.workbook.ActiveWorksheet().Cells(1, 1);
    heading.SetValue("Markers Detailed Report");
    heading.Font().SetBold(true);
    heading.Font().SetItalic(true);
    WriteMarkerList(context, summary, markers, layout::kMarkersDetailsFirstScreenRow, 1, s);

    context.workbook.Sheets("Report").Activate();
    WriteMarkerList(context, summary, markers, layout::kFirstScreenRow, layout::kReportMarkerListColumn, s);
}

} // namespace vantrel
