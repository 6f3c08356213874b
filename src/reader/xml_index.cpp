/*
 * Fills the lookup maps in Build and answers later lookups from them. Build clears the index,
 * chooses the node its queries start from, then files parameters, screen parameters, markers and
 * trace tables in document order. The stored nodes are handles into the parsed document, so that
 * document must outlive their use, and a new load needs a new Build. A failed lookup gives an
 * empty node or span, not an error.
 */
#include "reader/xml_index.h"

#include <cstring>

namespace vantrel {
namespace {

// An XPath node set has no guaranteed order until sorted, and both the first-wins rule of AddFirst
// and the numbering of trace tables depend on document order.
pugi::xpath_node_set SelectInOrder(pugi::xml_node from, const char* query) {
    pugi::xpath_node_set nodes = from.select_nodes(query);
    nodes.sort();
    return nodes;
}

// Absent and Repeated lead to different ends in Build: the first skips the element, the second
// rejects the document.
enum class Lookup { Absent, Found, Repeated };

// The text of the element's attribute of that name. XML forbids an element to repeat an
// attribute and a conforming parser refuses the document; pugixml does not check, so the
// index does for the attributes it selects by. Left to the broad selections, every repeat
// would file the element once more, multiplying the index by the repeats of each element.
Lookup AttributeText(pugi::xml_node node, const char* name, std::string_view& text) {
    Lookup found = Lookup::Absent;
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        if (std::strcmp(a.name(), name) != 0)
            continue;
        if (found == Lookup::Found)
            return Lookup::Repeated;
        found = Lookup::Found;
        // A view into the document's own memory; the maps copy it when they keep it as a key.
        text = a.value();
    }
    return found;
}

Lookup Both(Lookup a, Lookup b) {
    // Tested first so that a repeat outweighs an absence: a Context without Nb does not hide a
    // Parameter with two Ids.
    if (a == Lookup::Repeated || b == Lookup::Repeated)
        return Lookup::Repeated;
    return a == Lookup::Found && b == Lookup::Found ? Lookup::Found : Lookup::Absent;
}

void AddFirst(std::map<std::string, pugi::xml_node, std::less<>>& map, std::string_view key, pugi::xml_node node) {
    if (map.find(key) == map.end())
        map.emplace(std::string(key), node);
}

} // namespace

bool XmlIndex::Build(const pugi::xml_document& document) {
    Clear();
    const pugi::xpath_node_set analyserData = SelectInOrder(document, "//AnalyserData");
    if (!analyserData.empty())
        m_analyserData = analyserData.first().node();
    // Relative to the only AnalyserData element the child paths select what the absolute
    // "//AnalyserData/..." paths would.
    const bool single = analyserData.size() == 1;
    // With several AnalyserData elements the absolute queries run from the document and cover all
    // of them, although m_analyserData holds just the first.
    const pugi::xml_node from = single ? m_analyserData : pugi::xml_node(document);
    auto select = [&](const char* relative, const char* absolute) {
        return SelectInOrder(from, single ? relative : absolute);
    };

    // Also removes what earlier loops have already filed, so a failed Build leaves nothing
    // half-filled.
    auto refuse = [&] {
        Clear();
        return false;
    };

    for (const pugi::xpath_node& p : select("Parameter", "//AnalyserData/Parameter")) {
        std::string_view id;
        const Lookup found = AttributeText(p.node(), "Id", id);
        if (found == Lookup::Repeated)
            return refuse();
        if (found == Lookup::Found)
            AddFirst(m_generalParameters, id, p.node());
    }

    for (const pugi::xpath_node& p : select("Context/Parameter", "//AnalyserData/Context/Parameter")) {
        std::string_view screen;
        std::string_view id;
        const Lookup found = Both(AttributeText(p.node().parent(), "Nb", screen), AttributeText(p.node(), "Id", id));
        if (found == Lookup::Repeated)
            return refuse();
        // Contexts with the same Nb share one inner map, so a second Context "1" adds only the Ids
        // the first one lacks.
        if (found == Lookup::Found)
            AddFirst(m_screenParameters[std::string(screen)], id, p.node());
    }

    for (const pugi::xpath_node& m : select("Context/Marker", "//AnalyserData/Context/Marker")) {
        std::string_view screen;
        std::string_view number;
        const Lookup found =
            Both(AttributeText(m.node().parent(), "Nb", screen), AttributeText(m.node(), "Nb", number));
        if (found == Lookup::Repeated)
            return refuse();
        if (found == Lookup::Found)
            AddFirst(m_markers[std::string(screen)], number, m.node());
    }

    // Every table of //Context/Trace/Table is one of //Trace/Table: one walk gives both.
    const pugi::xpath_node_set tables = SelectInOrder(document, "//Trace/Table");
    // Includes the tables skipped below, so it can exceed the total held in m_traceTables.
    m_traceTableCount = tables.size();
    for (const pugi::xpath_node& t : tables) {
        // The query fixes the parent as Trace but leaves the grandparent open. If Trace is the
        // root element, this is the document node, whose empty name fails the test.
        const pugi::xml_node context = t.node().parent().parent();
        if (std::strcmp(context.name(), "Context") != 0)
            continue;
        std::string_view screen;
        const Lookup found = AttributeText(context, "Nb", screen);
        if (found == Lookup::Repeated)
            return refuse();
        // Nothing is dropped as a duplicate here: ReadTraceLevelsXml uses the position in this
        // list as the trace number.
        if (found == Lookup::Found)
            m_traceTables[std::string(screen)].push_back(t.node());
    }
    return true;
}

// Build relies on this both at its start and when it refuses a document, so a new member has to be
// reset here too.
void XmlIndex::Clear() {
    m_analyserData = pugi::xml_node();
    m_traceTableCount = 0;
    m_generalParameters.clear();
    m_screenParameters.clear();
    m_markers.clear();
    m_traceTables.clear();
}

pugi::xml_node XmlIndex::Find(const ByText& map, std::string_view key) {
    const auto found = map.find(key);
    return found == map.end() ? pugi::xml_node() : found->second;
}

// Uses find at both levels because operator[] would insert an empty entry for an unknown screen.
pugi::xml_node XmlIndex::Find(const std::map<std::string, ByText, std::less<>>& map, std::string_view outer,
                              std::string_view inner) {
    const auto found = map.find(outer);
    return found == map.end() ? pugi::xml_node() : Find(found->second, inner);
}

pugi::xml_node XmlIndex::GeneralParameter(std::string_view id) const {
    return Find(m_generalParameters, id);
}

pugi::xml_node XmlIndex::ScreenParameter(std::string_view screen, std::string_view id) const {
    return Find(m_screenParameters, screen, id);
}

pugi::xml_node XmlIndex::Marker(std::string_view screen, std::string_view number) const {
    return Find(m_markers, screen, number);
}

// The span views the vector inside the map, so it is good only until the next Build or Clear.
std::span<const pugi::xml_node> XmlIndex::TraceTables(std::string_view screen) const {
    const auto found = m_traceTables.find(screen);
    if (found == m_traceTables.end())
        return {};
    return found->second;
}

} // namespace vantrel
