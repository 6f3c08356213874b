#pragma once

#include <pugixml.hpp>

#include <string_view>

namespace vantrel {

// The node after node in document order, its children left out when skipChildren; empty after the
// last. Iterative: documents may nest deeper than a recursion could follow.
pugi::xml_node NextInDocumentOrder(pugi::xml_node node, bool skipChildren = false);

// The rules of XML that pugixml leaves unchecked and that a conforming parser refuses a document
// for. Checked in two halves around the parse, as the parse rewrites its buffer in place.
// The same two rules for one element: false when it repeats an attribute; lessThanInValue turns
// true when a value holds "<" (see XmlWellFormedness::LessThanIsReferenced). Linear in the
// element's attributes however many there are.
bool CheckAttributes(pugi::xml_node element, bool& lessThanInValue);

class XmlWellFormedness {
public:
    // Before the parse, on the UTF-8 text that is parsed: every "&" outside comments, CDATA
    // sections, processing instructions and the DOCTYPE starts a reference to one of the five
    // predefined entities, to a character (decimal or hexadecimal), or to an entity the DOCTYPE's
    // internal subset declares (never expanded: such a reference stays as it is written). False
    // when one does not.
    bool CheckReferences(std::string_view text);
    // For a text that is not looked at before the parse (a wide encoding): a "<" in a value is then
    // taken to have been written as a reference.
    void TrustReferences() { m_lessThanReferenced = true; }
    // After the parse: one root element; no element repeats an attribute; no attribute value
    // holds a "<" that was written bare (a "&lt;" gives one too, which the text checked before the
    // parse tells apart). False when the document breaks one of them. The
    // items of a trace table ("Trace/Table/*") are left to CheckAttributes as they are read.
    bool CheckDocument(const pugi::xml_document& document) const;
    // Whether a "<" found in a parsed attribute value was written as a reference, not bare. The
    // answer is the text's as a whole, found before the parse, however many values ask.
    bool LessThanIsReferenced() const { return m_lessThanReferenced; }

private:
    // The text holds a reference that stands for "<" and no "<" written bare in a value.
    bool m_lessThanReferenced = false;
};

} // namespace vantrel
