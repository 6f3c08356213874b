/*
 * Builds .rels parts and the relationship type URIs they contain.
 */
#include "excel/xlsx/relationships_part.h"

#include "excel/xlsx/namespaces.h"
#include "excel/xlsx/xml_writer.h"

namespace vantrel::excel::xlsx {

std::string OfficeRelType(std::string_view name) {
    return std::string(kRelBase) + std::string(name);
}

std::string RelationshipsPart(const std::vector<Relationship>& relationships) {
    std::string out;
    XmlWriter w(out);
    w.Declaration();
    w.Start("Relationships").Attr("xmlns", kNsPackageRels);
    int id = 0;
    for (const auto& r : relationships) {
        // The id follows from the position alone, so an entry inserted ahead of others renumbers
        // them and the ids written in the source part no longer fit.
        w.Start("Relationship").Attr("Id", "rId" + std::to_string(++id)).Attr("Type", r.type).Attr("Target", r.target);
        w.End("Relationship");
    }
    w.End("Relationships");
    return out;
}

} // namespace vantrel::excel::xlsx
