#include "reader/xml_index.h"

#include <cstring>

namespace vantrel {
namespace {

pugi::xpath_node_set SelectInOrder(const pugi::xml_document& document, const char* query) {
    pugi::xpath_node_set nodes = document.select_nodes(query);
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
    for (const pugi::xpath_node& p : SelectInOrder(document, "//AnalyserData/Parameter"))
        ForEachAttribute(p.node(), "Id", [&](std::string_view id) { AddFirst(m_generalParameters, id, p.node()); });

    for (const pugi::xpath_node& p : SelectInOrder(document, "//AnalyserData/Context/Parameter"))
        ForEachAttribute(p.node().parent(), "Nb", [&](std::string_view screen) {
            auto& byId = m_screenParameters[std::string(screen)];
            ForEachAttribute(p.node(), "Id", [&](std::string_view id) { AddFirst(byId, id, p.node()); });
        });

    for (const pugi::xpath_node& m : SelectInOrder(document, "//AnalyserData/Context/Marker"))
        ForEachAttribute(m.node().parent(), "Nb", [&](std::string_view screen) {
            auto& byNumber = m_markers[std::string(screen)];
            ForEachAttribute(m.node(), "Nb", [&](std::string_view number) { AddFirst(byNumber, number, m.node()); });
        });

    for (const pugi::xpath_node& t : SelectInOrder(document, "//Context/Trace/Table"))
        ForEachAttribute(t.node().parent().parent(), "Nb", [&](std::string_view screen) {
            auto& tables = m_traceTables[std::string(screen)];
            if (tables.empty() || tables.back() != t.node())
                tables.push_back(t.node());
        });
}

void XmlIndex::Clear() {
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
