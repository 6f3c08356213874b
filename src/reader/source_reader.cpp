/*
 * Loads a measurement source, XML or CSV, into the document and answers lookups by parameter name,
 * screen and row. A load picks its parser from the path's last three characters: XML text is
 * decoded, checked, parsed in place and indexed, while CSV text becomes a table of cells. General
 * and screen lookups return views into that stored source, so a view must not be kept across the
 * next load; the public getters copy. CSV lookups rest on row searches that share one range rule,
 * with a screen's "Context Nb" row as the starting point. ReadGeneralInfo needs a load first and
 * turns reader errors into a status.
 */
#include "reader/source_reader.h"

#include "common/checked.h"
#include "common/file_bytes.h"
#include "common/platform_file.h"
#include "common/utf8.h"
#include "reader/reader_support.h"
#include "reader/text_decoding.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace vantrel {

using namespace reader_support;

namespace {

// The first parameter whose Id matches decides. The result is empty both when no parameter matches
// and when the matching one holds an empty Value, so callers cannot tell the two apart.
std::string_view MarkerParameterView(pugi::xml_node marker, std::string_view id) {
    for (pugi::xml_node parameter = marker.child("Parameter"); parameter;
         parameter = parameter.next_sibling("Parameter"))
        for (pugi::xml_attribute a = parameter.first_attribute(); a; a = a.next_attribute())
            if (std::string_view(a.name()) == "Id" && std::string_view(a.value()) == id)
                return RequiredAttribute(parameter, "Value");
    return {};
}

} // namespace

std::string_view TraceLetter(std::int32_t trace) {
    static constexpr std::array<std::string_view, 5> kLetters = {"A", "B", "C", "M", "O"};
    // The range test must precede the cast below, which would turn a negative trace into a huge
    // index.
    if (trace < 0 || trace >= static_cast<std::int32_t>(kLetters.size()))
        return "A";
    return kLetters[static_cast<std::size_t>(trace)];
}

SourceReader::SourceReader() {
    // -1 marks a slot without a trace. The array has no initialiser of its own, so without this
    // its slots would hold indeterminate values until the first count.
    m_traceStartRows.fill(-1);
}

// ---- Units

void SourceReader::InitUnitTables() {
    // The loop is bounded by the member table, so kUnitNames needs at least as many entries.
    for (std::size_t i = 0; i < m_unitNames.size(); ++i)
        m_unitNames[i] = kUnitNames[i];
    m_unitCodeMin = kUnitCodeMin;
    m_unitCodeMax = kUnitCodeMax;
}

double SourceReader::ConvertLevel(double& value, std::string_view from, std::string_view to) const {
    // The qualification is needed: inside the class the plain name finds this member, not the free
    // function.
    return vantrel::ConvertLevel(value, from, to, m_conversionImpedance);
}

// ---- Loading

std::int16_t SourceReader::Load(const std::string& path, std::optional<std::string> bytes) {
    // Set before anything can fail, so IsCsv() already answers for the new file when the load
    // throws or is refused.
    m_document.sourceKind = std::string(LastCharacters(path, 3));
    std::int16_t result = 1;
    if (m_document.sourceKind == "xml") {
        // Bytes that could not be read become empty text, which yields a document without a root
        // element. The failure therefore shows up later, in RequireXmlDocument, and not in this
        // status.
        LoadXml(path, bytes ? std::move(*bytes) : std::string());
        result = 0;
    } else if (m_document.sourceKind == "csv") {
        // Thrown before the table and sourcePath are touched, so both still belong to the previous
        // load although sourceKind is already new.
        if (!bytes)
            throw SourceOpenError(m_failureCause);
        result = ParseCsvText(*bytes) ? 0 : -1;
    }
    m_document.sourcePath = path;
    return result;
}

std::int16_t SourceReader::LoadSource(const std::string& path) {
    // Only the two source kinds are read at all.
    const std::string_view kind = LastCharacters(path, 3);
    // Stays empty for an unreadable file and also for a path of another kind; in the second case
    // Load returns 1 without looking at it.
    std::optional<std::string> bytes;
    // Cleared before the read, so that a reason from an earlier file cannot be reported for this
    // one.
    m_failureCause.clear();
    if (kind == "xml" || kind == "csv") {
        RegularFileBytes read = ReadRegularFile(platform::PathFromUtf8(path), kMaxSourceBytes);
        // The problem text completes the sentence begun here, so it has to read on from the path.
        if (!read.bytes)
            m_failureCause = "the source file " + path + " " + read.problem;
        bytes = std::move(read.bytes);
    }
    return Load(path, std::move(bytes));
}

std::int16_t SourceReader::LoadSourceText(const std::string& path, std::string_view bytes) {
    m_failureCause.clear();
    return Load(path, std::string(bytes));
}

void SourceReader::LoadXml(const std::string& path, std::string bytes) {
    // The index hands out nodes of the document, so it is emptied before the reset destroys them.
    // The reset in turn comes before the text is replaced, because the old nodes point into it.
    m_xmlIndex.Clear();
    pugi::xml_document& document = m_document.xmlDocument;
    document.reset();
    // The default options never expand entities beyond the five predefined ones and numeric
    // references, and never read anything outside the buffer: a DOCTYPE is skipped whole.
    // The text is parsed where it lies (the document keeps it), so it is not copied again.
    // Every text reaches the checks and the parse as UTF-8, so that one set of checks serves
    // every encoding and no invalid UTF-8 from a mislabelled file reaches the records. An 8-bit
    // text that is valid UTF-8 is parsed as it stands, which lets the parser honour a declared
    // Latin-1 encoding as it always has.
    std::string& text = m_document.xmlText;
    // UTF-8 is stated for text that was converted here; text kept as it came switches to automatic
    // detection below.
    pugi::xml_encoding encoding = pugi::encoding_utf8;
    if (const WideEncoding wide = DetectWideEncoding(bytes); wide != WideEncoding::None) {
        std::optional<std::string> decoded = DecodeWide(bytes, wide);
        // A wide text that cannot be decoded goes on as empty text and ends as an empty document.
        text = decoded ? std::move(*decoded) : std::string();
    } else {
        text = std::move(bytes);
        encoding = pugi::encoding_auto;
    }
    XmlWellFormedness::Verdict verdict = m_xmlRules.CheckText(text);
    if (verdict == XmlWellFormedness::Verdict::NotUtf8) {
        // A byte-order mark says UTF-8 even when a stray 8-bit byte follows: it is no text.
        std::string_view eightBit = text;
        // Decoded as Windows-1252, the three bytes of the mark (EF BB BF) would become three
        // visible characters in front of the root element.
        if (eightBit.starts_with(kUtf8ByteOrderMark))
            eightBit.remove_prefix(kUtf8ByteOrderMark.size());
        // eightBit views text itself, so the decoded string has to be complete before the
        // assignment replaces text.
        text = DecodeWindows1252(eightBit);
        // The text is UTF-8 now, whatever its declaration says. Under automatic detection a
        // declared Latin-1 would be decoded a second time: the byte E9 is already C3 A9 here and
        // would turn into two characters.
        encoding = pugi::encoding_utf8;
        verdict = m_xmlRules.CheckText(text);
    }
    const auto refuse = [&] {
        // Nodes go before the text they point into.
        document.reset();
        text.clear();
    };
    // Refusals for entities or too much markup record a cause; plain malformed text leaves
    // m_failureCause as the caller set it.
    switch (verdict) {
    case XmlWellFormedness::Verdict::WellFormed:
        break;
    case XmlWellFormedness::Verdict::NotWellFormed:
    case XmlWellFormedness::Verdict::NotUtf8:
        return refuse();
    case XmlWellFormedness::Verdict::DeclaresEntities:
        m_failureCause = "the source file " + path + " declares entities in its DOCTYPE, which a source may not do";
        return refuse();
    case XmlWellFormedness::Verdict::TooMuchMarkup:
        m_failureCause = "the source file " + path + " holds more than " + std::to_string(kMaxMarkupItems) +
                         " tags and other markup, the most a source may hold";
        return refuse();
    }
    // As a fragment, so that the parse keeps text outside the root element, which it drops
    // otherwise, for the check after it to refuse.
    const pugi::xml_parse_result parsed =
        document.load_buffer_inplace(text.data(), text.size(), pugi::parse_default | pugi::parse_fragment, encoding);
    // A document that does not parse, or that a conforming parser would refuse, is left
    // empty, never half-read.
    if (!parsed || !m_xmlRules.CheckDocument(document) || !m_xmlIndex.Build(document))
        refuse();
}

bool SourceReader::ParseCsvText(std::string_view bytes) {
    if (vantrel::ParseCsvText(bytes, m_document.csvTable))
        return true;
    // Written on failure only, so a successful parse leaves an earlier detail in place.
    m_errorDetail = kInvalidCsvDetail;
    return false;
}

std::string SourceReader::ClassifyModel(std::string_view model) {
    static constexpr std::array<std::string_view, 3> kOrvex = {"TQ5610", "TQ5620", "TQ5630"};
    static constexpr std::array<std::string_view, 4> kTalvo = {"TQ4710", "TQ4720", "TQ4730", "TQ4740"};
    for (const std::string_view name : kOrvex)
        if (model == name)
            return "Orvex";
    for (const std::string_view name : kTalvo)
        if (model == name)
            return "Talvo";
    // Both general-information readers return 1 on an empty result without setting a detail, and
    // rely on this one.
    m_errorDetail = kUnknownModelDetail;
    return {};
}

// ---- Parameter lookup

void SourceReader::RequireXmlDocument() const {
    // XML loads report 0 even when the document was refused, so this is where such a failure
    // surfaces.
    if (!m_document.xmlDocument.document_element())
        throw XmlStructureError("the XML document is empty: the source did not load");
}

std::string_view SourceReader::GeneralParameterView(std::string_view id) const {
    RequireXmlDocument();
    const pugi::xml_node parameter = m_xmlIndex.GeneralParameter(id);
    // A missing parameter gives empty text, but one that is present without a Value is an error.
    return parameter ? RequiredAttribute(parameter, "Value") : std::string_view();
}

std::string_view SourceReader::ScreenParameterView(std::string_view id, std::int32_t screen) const {
    if (m_document.IsCsv())
        return CsvScreenValueView(id, screen);
    RequireXmlDocument();
    // The temporary DecimalText lives until the end of this statement, which covers the lookup;
    // its view must not be stored beyond it.
    const pugi::xml_node parameter = m_xmlIndex.ScreenParameter(DecimalText(screen).View(), id);
    return parameter ? RequiredAttribute(parameter, "Value") : std::string_view();
}

double SourceReader::ScreenNumber(std::string_view id, std::int32_t screen) const {
    // A missing parameter arrives here as empty text.
    return ParseNumber(ScreenParameterView(id, screen));
}

std::string SourceReader::GetGeneralParameter(std::string_view id) const {
    return std::string(GeneralParameterView(id));
}

std::string SourceReader::GetScreenParameter(std::string_view id, std::int32_t screen) const {
    return std::string(ScreenParameterView(id, screen));
}

std::string SourceReader::GetMarkerParameter(pugi::xml_node marker, std::string_view id) {
    return std::string(MarkerParameterView(marker, id));
}

std::string_view SourceReader::CsvGeneralValueView(std::string_view key) const {
    const CsvTable& table = Csv();
    if (key.empty()) {
        // The counter is an int because LastLine() is 16 bits wide: at 32767 a 16-bit counter
        // could never pass it and the loop would not end.
        for (int row = 0; row <= table.LastLine(); ++row)
            if (table.Cell(row, 0).empty())
                return table.Cell(row, 1);
        return {};
    }
    const auto rows = table.RowsWithKey(key);
    return rows.empty() ? std::string_view() : table.Cell(rows.front(), 1);
}

std::string SourceReader::CsvGeneralValue(std::string_view key) const {
    return std::string(CsvGeneralValueView(key));
}

std::string_view SourceReader::CsvScreenValueView(std::string_view key, std::int32_t screen) const {
    // A screen without a context line gives -1, which the search turns into row 0. The end of 0
    // stands for the last line, so the search is not confined to the screen's section: a key
    // absent there can be found in a later one.
    std::int16_t start = ContextRow(screen);
    std::int16_t end = 0;
    const std::int16_t row = CsvFindKey(key, start, end);
    return row < 0 ? std::string_view() : Csv().Cell(row, 1);
}

std::string SourceReader::CsvScreenValue(std::string_view key, std::int32_t screen) const {
    return std::string(CsvScreenValueView(key, screen));
}

namespace {

// The normalisation every row search applies to its caller's range. False when the range is
// a single row or empty, which is never searched.
bool NormaliseRange(std::int16_t& start, std::int16_t& end, std::int16_t lastLine) {
    if (start < 1)
        start = 0;
    if (end < 1)
        end = lastLine;
    if (end < start + 1)
        return false;
    if (end > lastLine)
        end = lastLine;
    return true;
}

} // namespace

std::int16_t SourceReader::CsvFindKey(std::string_view key, std::int16_t& start, std::int16_t& end) const {
    const CsvTable& table = Csv();
    if (!NormaliseRange(start, end, table.LastLine()))
        return -1;
    if (key.empty()) {
        for (int row = start; row <= end; ++row)
            if (table.Cell(row, 0).empty())
                return static_cast<std::int16_t>(row);
        return -1;
    }
    const auto rows = table.RowsWithKey(key);
    // The rows of a key are in ascending order, so this finds the first one not before start.
    const auto found = std::lower_bound(rows.begin(), rows.end(), start);
    if (found == rows.end() || *found > end)
        return -1;
    return *found;
}

std::int16_t SourceReader::CsvFindKeyValue(std::string_view key, std::string_view value, std::int16_t& start,
                                           std::int16_t& end) const {
    // Only the wanted value is trimmed; the cell is compared as stored.
    const std::string_view wanted = Trim(value);
    const CsvTable& table = Csv();
    // After a mismatch the search goes on from the next row; the rows holding the key are
    // visited in order instead of searching for each again.
    const auto keyRows = table.RowsWithKey(key);
    // This call also normalises start and end in place, and the loop below relies on the resulting
    // end.
    std::int16_t row = CsvFindKey(key, start, end);
    auto next = std::upper_bound(keyRows.begin(), keyRows.end(), row);
    for (;;) {
        if (row < 0)
            return -1;
        if (table.Cell(row, 1) == wanted)
            return row;
        start = Row16(row + 1);
        // The one-row rule applies again: with end 30, a mismatch on row 29 leaves only row 30,
        // and the result is -1.
        if (end < start + 1)
            return -1;
        if (key.empty()) {
            row = CsvFindKey(key, start, end);
        } else {
            // next is the first row with this key after the mismatch, as a new search would find.
            // A -1 ends the loop at its top.
            row = next != keyRows.end() && *next <= end ? *next : static_cast<std::int16_t>(-1);
            ++next;
        }
    }
}

std::int16_t SourceReader::CsvFindPrefix(std::string_view key, std::int32_t column, std::int16_t& start,
                                         std::int16_t& end) const {
    const CsvTable& table = Csv();
    if (!NormaliseRange(start, end, table.LastLine()))
        return -1;
    // The key lookup matches whole first fields, so a prefix in a chosen column needs a row-by-row
    // scan.
    for (int row = start; row <= end; ++row)
        if (table.Cell(row, column).starts_with(key))
            return static_cast<std::int16_t>(row);
    return -1;
}

std::int16_t SourceReader::ContextRow(std::int32_t screen) const {
    std::int16_t start = 0;
    std::int16_t end = 0;
    // The number is matched as text: screen 2 finds "2" but not "02".
    return CsvFindKeyValue("Context Nb", DecimalText(screen).View(), start, end);
}

std::int16_t SourceReader::SectionEnd(std::int16_t contextRow) const {
    std::int16_t start = Row16(contextRow + 1);
    std::int16_t end = 0;
    const std::int16_t next = CsvFindKey("Context Nb", start, end);
    return next < 0 ? Csv().LastLine() : next;
}

// ---- General information

std::int16_t SourceReader::ReadGeneralInfo(GeneralInfo& info, FileCounts& counts) {
    try {
        const std::int16_t result =
            m_document.IsCsv() ? ReadGeneralInfoCsv(info, counts) : ReadGeneralInfoXml(info, counts);
        // The model was not accepted, and ClassifyModel has already set the detail.
        if (result != 0)
            return result;
        // The value is an int32 so far. A TP of 40000 exceeds 32767, gives no result here and ends
        // as status 1 through the handler below.
        const std::optional<std::int16_t> points = RoundHalfEvenTo<std::int16_t>(counts.pointsPerTrace);
        if (!points)
            throw NumberOutOfRange("the number of points per trace (TP) " + std::to_string(counts.pointsPerTrace) +
                                   " does not fit 16 bits");
        // Stored only once the reading has succeeded, so a failure keeps the previous count,
        // although info and counts may be partly filled by then.
        m_pointCount = *points;
        counts.verticalDivisions = 10;
        return 0;
    } catch (const NumberOutOfRange& error) {
        // The file is one, but a number in it cannot be taken: the message says which.
        m_errorDetail = kNoGeneralInfoDetail;
        m_failureCause = error.what();
        return 1;
    } catch (const ReaderError&) {
        // m_failureCause is left alone, so a reason recorded by the load, such as declared
        // entities, still explains why the document is empty.
        m_errorDetail = kNoGeneralInfoDetail;
        return 1;
    }
}

std::int16_t SourceReader::ReadGeneralInfoXml(GeneralInfo& info, FileCounts& counts) {
    RequireXmlDocument();
    const pugi::xml_node data = m_xmlIndex.AnalyserData();
    if (!data)
        throw XmlStructureError("the document has no AnalyserData element");
    info.sourcePath = m_document.sourcePath;
    info.model = RequiredAttribute(data, "Model");
    if (ClassifyModel(info.model).empty())
        return 1;
    // The attributes are joined as stored, without padding: 2020, 5 and 7 give "2020-5-7".
    info.measurementDate = std::string(RequiredAttribute(data, "Year")) + "-" +
                           std::string(RequiredAttribute(data, "Month")) + "-" +
                           std::string(RequiredAttribute(data, "Day"));
    info.title = GeneralParameterView("TITLE");
    counts.screenCount = RoundToInt32(ParseNumber(GeneralParameterView("NBCTXT")));
    counts.traceTableCount = Count16(m_xmlIndex.TraceTableCount(), "trace tables");
    counts.pointsPerTrace = RoundToInt32(ParseNumber(GeneralParameterView("TP")));
    return 0;
}

std::int16_t SourceReader::ReadGeneralInfoCsv(GeneralInfo& info, FileCounts& counts) {
    const CsvTable& table = Csv();
    info.sourcePath = m_document.sourcePath;
    info.model = CsvGeneralValueView("MODEL");
    if (ClassifyModel(info.model).empty())
        return 1;
    std::int16_t start = 0;
    std::int16_t end = 0;
    // The day sits in the key field itself, hence the prefix search. Fields ending in 07, 2020 and
    // 05 give "2020-05-07". Without such a line the row is -1, and reading its cells raises the
    // error that ReadGeneralInfo reports as 1.
    const std::int16_t dateRow = CsvFindPrefix("DAY", 0, start, end);
    info.measurementDate = std::string(LastCharacters(table.Cell(dateRow, 1), 4)) + "-" +
                           std::string(LastCharacters(table.Cell(dateRow, 2), 2)) + "-" +
                           std::string(LastCharacters(table.Cell(dateRow, 0), 2));
    info.title = CsvGeneralValueView("TITLE");
    counts.screenCount = RoundToInt32(ParseNumber(CsvGeneralValueView("NBCTXT")));
    // Every trace table starts with its point 0 line; the first search starts at row 1.
    std::int16_t tables = 0;
    for (std::int16_t row = 0;;) {
        // The search changes both bounds, so they are set anew on each pass. With point 0 lines at
        // rows 20 and 1030, the searches start at 1, 21 and 1031, and the count is 2.
        std::int16_t from = Row16(row + 1);
        std::int16_t to = 0;
        row = CsvFindKeyValue("Point", "0", from, to);
        if (row < 0)
            break;
        ++tables;
    }
    counts.traceTableCount = tables;
    counts.pointsPerTrace = RoundToInt32(ParseNumber(CsvGeneralValueView("TP")));
    return 0;
}

} // namespace vantrel
