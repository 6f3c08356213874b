#include "reader/reader_support.h"
#include "reader/source_reader.h"

#include <cstring>

namespace vantrel {

using namespace reader_support;

namespace {

// The point number a Point attribute names, or -1 unless it is a plain decimal below `limit`
// ("7" names point 7; "07", "+7", " 7" and "7.0" name none, as a text comparison would).
int PlainDecimal(std::string_view text, int limit) {
    if (text.empty() || text.size() > 6 || (text.size() > 1 && text[0] == '0'))
        return -1;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value < limit ? value : -1;
}

// Element and attribute names compared in place: the point loops run them thousands of times.
bool NameIs(const char* name, std::string_view wanted) {
    for (const char c : wanted)
        if (*name++ != c)
            return false;
    return *name == '\0';
}

// Stands for an Item that has no Lvl attribute, reading whose point is an error; an address
// of its own, so no attribute text can equal it.
constexpr char kNoLevelMark = '\0';
const char* const kItemWithoutLevel = &kNoLevelMark;

} // namespace

std::int16_t SourceReader::CountTraces(std::int32_t screen) {
    if (!m_document.IsCsv()) {
        RequireXmlDocument();
        return Count16(m_xmlIndex.TraceTables(DecimalText(screen).View()).size(), "trace tables");
    }
    m_traceStartRows.fill(-1);
    const std::int16_t context = ContextRow(screen);
    std::int16_t end = SectionEnd(context);
    std::size_t count = 0;
    for (std::int16_t previous = context;;) {
        std::int16_t start = Row16(previous + 1);
        const std::int16_t row = CsvFindKey("Trace Nb", start, end);
        if (count >= m_traceStartRows.size())
            throw TraceLimitError("screen " + std::to_string(screen) + " has more than 10 traces");
        m_traceStartRows[count] = row;
        if (row < 0)
            return static_cast<std::int16_t>(count);
        ++count;
        previous = row;
    }
}

void SourceReader::ReadTraceLevels(std::int32_t screen, std::int32_t trace, TraceData& data) {
    if (m_document.IsCsv())
        ReadTraceLevelsCsv(screen, trace, data);
    else
        ReadTraceLevelsXml(screen, trace, data);
}

void SourceReader::ReadTraceLevelsXml(std::int32_t screen, std::int32_t trace, TraceData& data) {
    RequireXmlDocument();
    const auto tables = m_xmlIndex.TraceTables(DecimalText(screen).View());
    if (trace < 0 || static_cast<std::size_t>(trace) >= tables.size())
        throw XmlStructureError("screen " + std::to_string(screen) + " has no trace table " + std::to_string(trace));
    const pugi::xml_node table = tables[static_cast<std::size_t>(trace)];
    data.tableUnit = RequiredAttribute(table, "Unit");

    const int points = m_pointCount;
    CheckPointCount(points);
    if (points <= 0)
        return;
    // One pass over the items finds the level text of each point, the first item in document
    // order winning, as selecting each point by its Point text would.
    m_pointLevels.assign(static_cast<std::size_t>(points), nullptr);
    // The items are where a document would repeat an attribute or hold a bare "<" in a value, as
    // the load leaves them to this walk over them (see XmlWellFormedness).
    const auto malformed = [&] {
        return XmlStructureError("an <Item> of trace " + std::to_string(trace) + " of screen " +
                                 std::to_string(screen) + " is not well-formed XML");
    };
    for (pugi::xml_node item = table.first_child(); item; item = item.next_sibling()) {
        const char* level = kItemWithoutLevel;
        const char* pointText = nullptr;
        // Any other attribute sends the item through the full check: it may repeat, or hold a "<".
        bool otherAttribute = false;
        bool lessThan = false;
        for (pugi::xml_attribute a = item.first_attribute(); a; a = a.next_attribute()) {
            const char* name = a.name();
            if (NameIs(name, "Lvl")) {
                if (level != kItemWithoutLevel)
                    throw malformed();
                level = a.value();
                lessThan = lessThan || std::strchr(level, '<') != nullptr;
            } else if (NameIs(name, "Point")) {
                if (pointText != nullptr)
                    throw malformed();
                pointText = a.value();
                lessThan = lessThan || std::strchr(pointText, '<') != nullptr;
            } else {
                otherAttribute = true;
            }
        }
        if (otherAttribute && !CheckAttributes(item, lessThan))
            throw malformed();
        if (lessThan && !m_xmlRules.LessThanIsReferenced())
            throw malformed();
        if (pointText == nullptr || !NameIs(item.name(), "Item"))
            continue;
        const int point = PlainDecimal(pointText, points);
        if (point >= 0 && m_pointLevels[static_cast<std::size_t>(point)] == nullptr)
            m_pointLevels[static_cast<std::size_t>(point)] = level;
    }

    data.screenUnit = m_screenValues[screen].unitText;
    constexpr double kMissingPointLevel = -200;
    for (int p = 0; p < points; ++p) {
        const char* level = m_pointLevels[static_cast<std::size_t>(p)];
        if (level == kItemWithoutLevel)
            throw XmlStructureError("<Item Point=\"" + std::to_string(p) + "\"> has no Lvl attribute");
        const double value = level != nullptr ? ParseNumber(level) : kMissingPointLevel;
        data.levels[static_cast<std::size_t>(p)] = value;
        data.levelsCopy[static_cast<std::size_t>(p)] = value;
    }
}

void SourceReader::ReadTraceLevelsCsv(std::int32_t screen, std::int32_t trace, TraceData& data) {
    if (trace < 0 || trace + 1 >= static_cast<std::int32_t>(m_traceStartRows.size()))
        throw TraceLimitError("trace " + std::to_string(trace) + " of screen " + std::to_string(screen) +
                              " cannot be read: CSV traces are numbered 0 to 9");
    const std::int16_t context = ContextRow(screen);
    const std::int16_t sectionEnd = SectionEnd(context);
    std::int16_t first = m_traceStartRows[static_cast<std::size_t>(trace)];
    std::int16_t last = m_traceStartRows[static_cast<std::size_t>(trace) + 1];
    if (first > last)
        last = sectionEnd;
    const std::int16_t firstPoint = CsvFindKeyValue("Point", "0", first, last);
    if (firstPoint < 1)
        return;
    const CsvTable& table = Csv();
    data.tableUnit = table.Cell(firstPoint - 1, 3);

    const int points = m_pointCount;
    CheckPointCount(points);
    if (points <= 0)
        return;
    data.screenUnit = m_screenValues[screen].unitText;
    // The point lines are taken by position after the first, whatever their first field says.
    for (int p = 0; p < points; ++p) {
        const double level = ParseNumber(table.Cell(firstPoint + p, 3));
        data.levels[static_cast<std::size_t>(p)] = level;
        data.levelsCopy[static_cast<std::size_t>(p)] = level;
    }
}

} // namespace vantrel
