#pragma once

#include <pugixml.hpp>

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// The elements the reader looks up in an XML source, gathered in one pass per kind so that a
// lookup costs a map search instead of a walk over the whole document. Every entry is what
// the corresponding selection would return:
//   GeneralParameter(id)     //AnalyserData/Parameter[@Id='id']
//   ScreenParameter(nb, id)  //AnalyserData/Context[@Nb='nb']/Parameter[@Id='id']
//   Marker(nb, number)       //AnalyserData/Context[@Nb='nb']/Marker[@Nb='number']
//   TraceTables(nb)          //Context[@Nb='nb']/Trace/Table, in document order
// The broad selections are evaluated once and walked in document order, keyed by the
// attribute texts, the first element winning: exactly the element a single selection finds.
// Keys compare as the texts stand ("07" is not "7"). With a single AnalyserData element (the
// normal case) its children are selected from it directly, which saves walks over the
// document and gives the same node sets.
class XmlIndex {
public:
    // False, leaving the index empty, when an element repeats an attribute the index selects
    // by (Nb of a Context or Marker, Id of a Parameter): such a document is not XML.
    bool Build(const pugi::xml_document& document);
    void Clear();

    // The first element selected by //AnalyserData; empty when there is none.
    pugi::xml_node AnalyserData() const { return m_analyserData; }
    // The number of elements selected by //Trace/Table.
    std::size_t TraceTableCount() const { return m_traceTableCount; }

    pugi::xml_node GeneralParameter(std::string_view id) const;
    pugi::xml_node ScreenParameter(std::string_view screen, std::string_view id) const;
    pugi::xml_node Marker(std::string_view screen, std::string_view number) const;
    std::span<const pugi::xml_node> TraceTables(std::string_view screen) const;

private:
    using ByText = std::map<std::string, pugi::xml_node, std::less<>>;
    static pugi::xml_node Find(const ByText& map, std::string_view key);
    static pugi::xml_node Find(const std::map<std::string, ByText, std::less<>>& map, std::string_view outer,
                               std::string_view inner);

    pugi::xml_node m_analyserData;
    std::size_t m_traceTableCount = 0;
    ByText m_generalParameters;
    std::map<std::string, ByText, std::less<>> m_screenParameters;
    std::map<std::string, ByText, std::less<>> m_markers;
    std::map<std::string, std::vector<pugi::xml_node>, std::less<>> m_traceTables;
};

} // namespace vantrel
