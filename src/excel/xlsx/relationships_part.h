#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantrel::excel::xlsx {

struct Relationship {
    std::string type;   // full type URI
    std::string target; // relative to the source part's folder
};

// A .rels part: the relationships get ids rId1, rId2, ... in the given order.
std::string RelationshipsPart(const std::vector<Relationship>& relationships);

// A relationship type of the office document set ("worksheet" -> ".../relationships/worksheet").
std::string OfficeRelType(std::string_view name);

} // namespace vantrel::excel::xlsx
