#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <string_view>

namespace vantrel {

// The node after node in document order, its children left out when skipChildren; empty after the
// last. Iterative: documents may nest deeper than a recursion could follow.
pugi::xml_node NextInDocumentOrder(pugi::xml_node node, bool skipChildren = false);

// The most markup a source may hold, counted by its "<": each element, end tag, comment,
// processing instruction or CDATA section opens with one. Each becomes a node of the parsed
// document (so does the text between two of them), which takes far more memory than its bytes:
// without a bound, a source of tiny elements would take gigabytes. The largest source that
// converts holds about 770,000 (three screens of 255 traces of 1002 points); an instrument's
// about 16,000.
inline constexpr std::size_t kMaxMarkupItems = 1000000;

// The same two rules for one element: false when it repeats an attribute; lessThanInValue turns
// true when a value holds "<" (see XmlWellFormedness::LessThanIsReferenced). Takes n log n time
// at most in the element's n attributes, never n * n.
bool CheckAttributes(pugi::xml_node element, bool& lessThanInValue);

// The rules of XML that pugixml leaves unchecked and that a conforming parser refuses a document
// for. Checked in two halves around the parse, as the parse rewrites its buffer in place. Each
// half takes time linear in the text, but for the repeated-attribute check of an element with
// many attributes (n log n in their number, see CheckAttributes).
class XmlWellFormedness {
public:
    enum class Verdict { WellFormed, NotWellFormed, NotUtf8, DeclaresEntities, TooMuchMarkup };

    // Before the parse, on the text that is parsed:
    // - it is UTF-8 (NotUtf8, and nothing else is checked: it is then read in another encoding
    //   and checked again);
    // - every character is one XML allows (no C0 control but tab, line feed and carriage return;
    //   no U+FFFE or U+FFFF);
    // - every "&" outside comments, CDATA sections, processing instructions and the DOCTYPE starts
    //   a reference to one of the five predefined entities or to a character XML allows;
    // - no comment holds "--" or ends in "-"; no "]]>" stands in character data;
    // - the XML declaration, if any, stands at the very start (after a byte-order mark), and no
    //   other processing instruction is named "xml" in any case;
    // - the DOCTYPE declares no entity (DeclaresEntities): nothing would expand it, so a reference
    //   to one could only be left as written or refused;
    // - at most kMaxMarkupItems "<" (TooMuchMarkup).
    Verdict CheckText(std::string_view text);
    // After the parse (as a fragment, which keeps what stands outside the root element): one
    // root element and no text, reference or CDATA section outside it; no element repeats an
    // attribute; no attribute value holds a "<" that was written bare (a "&lt;" gives one too,
    // which the text checked before the parse tells apart). False when the document breaks one
    // of them. The items of a trace table ("Trace/Table/*") are left to CheckAttributes as they
    // are read.
    bool CheckDocument(const pugi::xml_document& document) const;
    // Whether a "<" found in a parsed attribute value was written as a reference, not bare. The
    // answer is the text's as a whole, found before the parse, however many values ask.
    bool LessThanIsReferenced() const { return m_lessThanReferenced; }

private:
    // The text holds a reference that stands for "<" and no "<" written bare in a value.
    bool m_lessThanReferenced = false;
};

} // namespace vantrel
