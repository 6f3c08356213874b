#pragma once

#include "common/parse_number.h"
#include "reader/axis_decades.h"
#include "reader/reader_errors.h"
#include "reader/records.h"
#include "reader/source_document.h"
#include "reader/units.h"
#include "reader/xml_index.h"
#include "reader/xml_wellformed.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// Failure texts the reader leaves in ErrorDetail().
inline constexpr std::string_view kInvalidCsvDetail =
    "\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB\xE3\x81\x8C"
    "\xE4\xB8\x8D\xE6\xAD\xA3\xE3\x81\xA7\xE3\x81\x99"; // ファイルが不正です
inline constexpr std::string_view kUnknownModelDetail = "Not Orvex data.";
inline constexpr std::string_view kNoGeneralInfoDetail = "Not Orvex Data.";

// The largest source file that is read. The largest valid source (three screens of five traces of
// 1002 points, every parameter and marker) takes well under 1 MB as XML; the limit leaves room for
// wide encodings, long number texts and generous layout, and refuses a runaway file before it is
// read rather than after it has filled the memory.
inline constexpr std::uintmax_t kMaxSourceBytes = std::uintmax_t{32} * 1024 * 1024;

// The letter a trace is named by: "A", "B", "C", "M", "O" for traces 0..4, "A" for any other.
std::string_view TraceLetter(std::int32_t trace);

// The top and bottom of a digital screen's vertical axis in display units.
struct VerticalRange {
    double top = 0;
    double bottom = 0;
};

// The display scales a screen's level display gives: a linear level axis shows volts in the
// engineering unit of the reference level (levelFactor converts volts to it), a logarithmic one
// the level unit as read (factor 1); the other units are the defaults. Throws ArithmeticError
// when the reference level gives no finite factor (a linear axis at 0 V).
DisplayScales LevelScales(const ScreenConfig& config);

// Reads one measurement source (XML or CSV) into the records the report is built from. It only
// reads: what the report decides from those records (display units, the X-axis drawing) lives in
// the report's per-screen record, and nothing after the reading steps writes into the reader.
//
// One SourceReader serves one conversion: it owns the loaded SourceDocument and what the reading
// steps keep between calls: DigitalSettings and the per-screen copies of span, start, stop, sweep
// time and unit (screens 0..2), the conversion impedance, the CSV trace start rows, the point
// count and the unit names. Any access to these tables with a screen outside their slots throws
// ScreenOutOfRange. Loading another file replaces the source only: the tables keep what earlier
// screens left in them, so a conversion takes a fresh reader. Not for use from two threads at
// once; two readers share nothing.
//
// Status results follow the pipeline's convention (0 is success); errors that have no status
// are ReaderError exceptions (see reader_errors.h). ErrorDetail() holds the explanation of
// the last failure that has one.
class SourceReader {
public:
    SourceReader();
    SourceReader(const SourceReader&) = delete;
    SourceReader& operator=(const SourceReader&) = delete;

    const std::string& ErrorDetail() const { return m_errorDetail; }
    const SourceDocument& Document() const { return m_document; }

    // ---- Units
    // Fills the unit names and the unit-code range. Called once per file before loading it.
    void InitUnitTables();
    const UnitNames& Units() const { return m_unitNames; }
    std::int32_t UnitCodeMin() const { return m_unitCodeMin; }
    std::int32_t UnitCodeMax() const { return m_unitCodeMax; }
    // ConvertLevel at the conversion impedance that ReadScreenConfig last set (75 selects the
    // 75-ohm level conversions; may rewrite value, see units.h).
    double ConvertLevel(double& value, std::string_view from, std::string_view to) const;

    // ---- Loading
    // Loads the file; its kind is the last three characters of the path, case-sensitive:
    // 0 loaded; -1 the CSV text is invalid (detail "ファイルが不正です"); 1 neither "xml" nor
    // "csv" (detail untouched). An XML file that cannot be read or parsed, or that breaks a
    // rule of XML the parser leaves unchecked (see XmlWellFormedness), leaves an empty document
    // and still gives 0 (ReadGeneralInfo then fails). So does one whose DOCTYPE declares
    // entities, or that holds more than kMaxMarkupItems elements and other markup, and
    // FailureCause() says which. A CSV file that cannot be opened or read throws SourceOpenError.
    // Only a regular file of at most kMaxSourceBytes is read (see ReadRegularFile): anything else
    // is a file that cannot be read, and FailureCause() says why. sourceKind is set first,
    // sourcePath last.
    std::int16_t LoadSource(const std::string& path);
    // What a failure message adds to the reader's detail text, "" for nothing: why the last
    // LoadSource could not read its file ("the source file PATH is a directory, not a file") or
    // refused it unparsed, or which number ReadGeneralInfo could not take.
    const std::string& FailureCause() const { return m_failureCause; }
    // The same with the file's bytes given: `path` only names the source and its kind.
    std::int16_t LoadSourceText(const std::string& path, std::string_view bytes);
    // Reads CSV bytes into the document's table; false (detail "ファイルが不正です") when the
    // text is invalid, see ParseCsvText in csv_table.h.
    bool ParseCsvText(std::string_view bytes);
    // "Orvex" for TQ5610/TQ5620/TQ5630, "Talvo" for TQ4710..TQ4740, exact comparison; otherwise
    // "" with the detail "Not Orvex data.".
    std::string ClassifyModel(std::string_view model);

    // ---- Parameter lookup. Results are the texts as stored; a missing parameter is "".
    // XML lookups throw XmlStructureError when the document is empty or the element found
    // has no Value attribute.
    std::string GetGeneralParameter(std::string_view id) const;
    // Branches on the source kind: CsvScreenValue for "csv", the XML lookup otherwise.
    std::string GetScreenParameter(std::string_view id, std::int32_t screen) const;
    static std::string GetMarkerParameter(pugi::xml_node marker, std::string_view id);
    // Field 1 of the first row 0..L whose field 0 is key.
    std::string CsvGeneralValue(std::string_view key) const;
    // Field 1 of the first row with field 0 = key from the screen's "Context Nb" line (row 0
    // when the screen has none) to the end of the text.
    std::string CsvScreenValue(std::string_view key, std::int32_t screen) const;
    // The CSV row searches. Each first normalises the caller's start and end in place:
    // start < 1 -> 0; end < 1 -> L; then a range with end < start + 1 finds nothing (-1)
    // without searching; end > L -> L. Then rows start..end are searched in order.
    // CsvFindKey: field 0 equals key. CsvFindKeyValue: field 0 equals key and field 1 equals
    // value without its outer blanks; after a mismatch it continues from the next row.
    // CsvFindPrefix: field `column` begins with key (throws CsvIndexError for a column
    // outside the table).
    std::int16_t CsvFindKey(std::string_view key, std::int16_t& start, std::int16_t& end) const;
    std::int16_t CsvFindKeyValue(std::string_view key, std::string_view value, std::int16_t& start,
                                 std::int16_t& end) const;
    std::int16_t CsvFindPrefix(std::string_view key, std::int32_t column, std::int16_t& start, std::int16_t& end) const;

    // ---- General information. 0 success; 1 failure with detail "Not Orvex data." (model not
    // accepted) or "Not Orvex Data." (anything else: no document, no AnalyserData, a missing
    // attribute, no "DAY" line, a number out of range, "TP" beyond 16 bits). A number out of
    // range is named by FailureCause(). Missing "TITLE", "NBCTXT" or "TP" are no error (empty,
    // 0, 0).
    std::int16_t ReadGeneralInfo(GeneralInfo& info, FileCounts& counts);
    // The point count of every trace, set by ReadGeneralInfo from "TP".
    std::int16_t PointCount() const { return m_pointCount; }

    // ---- Screen configuration. 0 success; 1 a digital screen names an unknown measurement
    // function (nothing after the function is set). Throws ScreenOutOfRange for screen >= 3.
    std::int16_t ReadScreenConfig(std::int32_t screen, ScreenConfig& config);
    // (0, 0) unless the screen is digital; else the function's axis limits from the source,
    // divided by verticalFactor (the screen's DisplayScales).
    VerticalRange DigitalVerticalRange(std::int32_t screen, double verticalFactor) const;

    const DigitalSettings& Digital(std::int32_t screen) const { return m_digital[screen]; }
    const ScreenValues& ScreenCopy(std::int32_t screen) const { return m_screenValues[screen]; }

    // ---- Traces
    // Number of trace tables of the screen. For CSV also records TraceStartRows(); throws
    // TraceLimitError for more than ten "Trace Nb" lines in the screen's section.
    std::int16_t CountTraces(std::int32_t screen);
    // Fills levels, levelsCopy, tableUnit and screenUnit of data for points 0..P-1. XML: an absent point reads -200;
    // throws XmlStructureError for a missing table, "Unit" or "Lvl". CSV: a trace without first point line (or with it
    // on row 0) stores nothing; throws TraceLimitError for a trace outside 0..9 and CsvIndexError for point rows past
    // the table. Throws TraceLimitError when P exceeds 1002.
    void ReadTraceLevels(std::int32_t screen, std::int32_t trace, TraceData& data);
    // Rows of the "Trace Nb" lines of the screen last counted, then -1.
    const std::array<std::int16_t, 11>& TraceStartRows() const { return m_traceStartRows; }

    // ---- Markers: fills the summary and slots 0..11 of the screen (10 and 11 stay empty).
    // Throws CsvIndexError when a parameter of a present CSV marker is on no line.
    void ReadMarkers(MarkerTable& markers, std::int32_t screen, MarkerSummary& summary) const;

    // ---- X axis
    // pointIndex and xValues of data for points 0..P-1 (nothing for P <= 0). Throws ArithmeticError when
    // a value is not finite (P = 1 divides 0 by 0), TraceLimitError when P exceeds 1002.
    void ComputeXValues(std::int32_t screen, TraceData& data) const;

private:
    // bytes is empty only when LoadSource could not read the file, and m_failureCause then says why.
    std::int16_t Load(const std::string& path, std::optional<std::string> bytes);
    std::string m_failureCause;
    void LoadXml(const std::string& path, std::string bytes);

    const CsvTable& Csv() const { return m_document.csvTable; }
    // Throws XmlStructureError when the XML document is empty (it did not load).
    void RequireXmlDocument() const;
    std::string_view GeneralParameterView(std::string_view id) const;
    std::string_view ScreenParameterView(std::string_view id, std::int32_t screen) const;
    std::string_view CsvScreenValueView(std::string_view key, std::int32_t screen) const;
    std::string_view CsvGeneralValueView(std::string_view key) const;
    double ScreenNumber(std::string_view id, std::int32_t screen) const;
    // The row of the screen's "Context Nb" line, -1 when there is none.
    std::int16_t ContextRow(std::int32_t screen) const;
    // The row of the next "Context Nb" line after row c, or L when there is none.
    std::int16_t SectionEnd(std::int16_t contextRow) const;

    std::int16_t ReadGeneralInfoXml(GeneralInfo& info, FileCounts& counts);
    std::int16_t ReadGeneralInfoCsv(GeneralInfo& info, FileCounts& counts);
    void ReadTraceLevelsXml(std::int32_t screen, std::int32_t trace, TraceData& data);
    void ReadTraceLevelsCsv(std::int32_t screen, std::int32_t trace, TraceData& data);
    // The unit the source gives a screen's marker X positions in.
    enum class MarkerXUnit { AsShown, Microseconds };
    template <class Parameter>
    static void FillMarker(MarkerInfo& marker, std::int32_t screen, MarkerXUnit xUnit, Parameter&& parameter);
    void ReadMarkersXml(MarkerTable& markers, std::int32_t screen, MarkerXUnit xUnit) const;
    void ReadMarkersCsv(MarkerTable& markers, std::int32_t screen, MarkerXUnit xUnit) const;

    SourceDocument m_document;
    XmlIndex m_xmlIndex;
    XmlWellFormedness m_xmlRules;
    std::string m_errorDetail;

    UnitNames m_unitNames;
    std::int32_t m_unitCodeMin = 0;
    std::int32_t m_unitCodeMax = 0;
    std::int16_t m_conversionImpedance = 0;
    std::int16_t m_pointCount = 0;

    ScreenTable<DigitalSettings, 3> m_digital{"DigitalSettings"};
    ScreenTable<ScreenValues, 3> m_screenValues{"screen value"};

    std::array<std::int16_t, 11> m_traceStartRows;
    std::vector<const char*> m_pointLevels; // reused per trace: the Lvl text of each point
};

} // namespace vantrel
