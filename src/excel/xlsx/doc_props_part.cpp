/*
 * Builds the two document property parts, core and application, from fixed text alone. Neither
 * function takes input or keeps state, so repeated calls give identical strings.
 */
#include "excel/xlsx/doc_props_part.h"

#include "excel/xlsx/xml_writer.h"

namespace vantrel::excel::xlsx {

std::string CorePropertiesPart() {
    std::string out;
    XmlWriter w(out);
    w.Declaration();
    // The dc prefix has to be bound on the root, because the creator element below uses it.
    w.Start("cp:coreProperties")
        .Attr("xmlns:cp", "http://schemas.openxmlformats.org/package/2006/metadata/core-properties")
        .Attr("xmlns:dc", "http://purl.org/dc/elements/1.1/")
        .Attr("xmlns:dcterms", "http://purl.org/dc/terms/")
        .Attr("xmlns:dcmitype", "http://purl.org/dc/dcmitype/")
        .Attr("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
    w.Leaf("dc:creator", "Vantrel");
    w.End("cp:coreProperties");
    return out;
}

std::string AppPropertiesPart() {
    std::string out;
    XmlWriter w(out);
    w.Declaration();
    w.Start("Properties")
        .Attr("xmlns", "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties")
        .Attr("xmlns:vt", "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes");
    w.Leaf("Application", "Vantrel");
    // Zero is the value for a document without protection.
    w.Leaf("DocSecurity", "0");
    w.Leaf("ScaleCrop", "false");
    w.End("Properties");
    return out;
}

} // namespace vantrel::excel::xlsx
