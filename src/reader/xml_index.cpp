#include "reader/xml_index.h"

#include <cstring>

namespace vantrel {
namespace {

pugi::xpath_node_set SelectInOrder(pugi::xml_node from, const char* query) {
    pugi::xpath_node_set nodes = from.select_nodes(query);
    nodes.sort();
    return nodes;
}

// Calls f with the text of every attribute of that name: an element that repeats an
// attribute matches a predicate on any of them.
template <class F> void ForEachAttribute(pugi::xml_node node, const char* name, F&& f) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (std::strcmp(a.name(), name) == 0)
            f(std::string_view(a.value()));
}

void AddFirst(std::map<std::string, pugi::xml_node, std::less<>>& map, std::string_view key, pugi::xml_node node) {
    if (map.find(key) == map.end())
        map.emplace(std::string(key), node);
}

} // namespace

void XmlIndex::Build(const pugi::xml_document& document) {
    Clear();
    const pugi::xpath_node_set analyserData = SelectInOrder(document, "//AnalyserData");
    if (!analyserData.empty())
        m_analyserData = analyserData.first().node();
    // Relative to the only AnalyserData element the child paths select what the absolute
    // "//AnalyserData/..." paths would.
    const bool single = analyserData.size() == 1;
    const pugi::xml_node from = single ? m_analyserData : pugi::xml_node(document);
    auto select = [&](const char* relative, const char* absolute) {
        return SelectInOrder(from, single ? relative : absolute);
    };

    for (const pugi::xpath_node& p : select("Parameter", "//AnalyserData/Parameter"))
        ForEachAttribute(p.node(), "Id", [&](std::string_view id) { AddFirst(m_generalParameters, id, p.node()); });

    for (const pugi::xpath_node& p : select("Context/Parameter", "//AnalyserData/Context/Parameter"))
        ForEachAttribute(p.node().parent(), "Nb", [&](std::string_view screen) {
            auto& byId = m_screenParameters[std::string(screen)];
            ForEachAttribute(p.node(), "Id", [&](std::string_view id) { AddFirst(byId, id, p.node()); });
        });

    for (const pugi::xpath_node& m : select("Context/Marker", "//AnalyserData/Context/Marker"))
        ForEachAttribute(m.node().parent(), "Nb", [&](std::string_view screen) {
            auto& byNumber = m_markers[std::string(screen)];
            ForEachAttribute(m.node(), "Nb", [&](std::string_view number) { AddFirst(byNumber, number, m.node()); });
        });

    // Every table of //Context/Trace/Table is one of //Trace/Table: one walk gives both.
    const pugi::xpath_node_set tables = SelectInOrder(document, "//Trace/Table");
    m_traceTableCount = tables.size();
    for (const pugi::xpath_node& t : tables) {
        const pugi::xml_node context = t.node().parent().parent();
        if (std::strcmp(context.name(), "Context") != 0)
            continue;
        ForEachAttribute(context, "Nb", [&](std::string_view screen) {
            auto& screenTables = m_traceTables[std::string(screen)];
            if (screenTables.empty() || screenTables.back() != t.node())
                screenTables.push_back(t.node());
        });
    }
}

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

std::span<const pugi::xml_node> XmlIndex::TraceTables(std::string_view screen) const {
    const auto found = m_traceTables.find(screen);
    if (found == m_traceTables.end())
        return {};
    return found->second;
}

} // namespace vantrel
