#include "reader/xml_wellformed.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace vantrel {

namespace {

bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The name at text[at...], "" when none starts there.
std::string_view NameAt(std::string_view text, std::size_t at) {
    std::size_t end = at;
    if (end < text.size() && IsNameStart(text[end]))
        while (++end < text.size() && IsNameChar(text[end])) {
        }
    return text.substr(at, end - at);
}

// Where the markup that opens at text[at] ("<!--", "<![CDATA[", "<?", "<!DOCTYPE") ends, one past
// its last character; npos when it does not open such markup. Markup that never ends runs to the
// end of the text (which is then no XML at all, and fails to parse): a walk that went on to look
// for its end again from each later "<" would search to the end of the text each time.
std::size_t EndOfOpaqueMarkup(std::string_view text, std::size_t at) {
    const std::string_view rest = text.substr(at);
    auto after = [&](std::string_view close, std::size_t from) {
        const std::size_t found = text.find(close, at + from);
        return found == std::string_view::npos ? text.size() : found + close.size();
    };
    if (rest.starts_with("<!--"))
        return after("-->", 4);
    if (rest.starts_with("<![CDATA["))
        return after("]]>", 9);
    if (rest.starts_with("<?"))
        return after("?>", 2);
    if (rest.starts_with("<!DOCTYPE")) {
        // Up to the ">" outside quotes and outside the internal subset's brackets.
        char quote = 0;
        int depth = 0;
        for (std::size_t i = at + 9; i < text.size(); ++i) {
            const char c = text[i];
            if (quote != 0) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                ++depth;
            } else if (c == ']') {
                --depth;
            } else if (c == '>' && depth <= 0) {
                return i + 1;
            }
        }
        return text.size();
    }
    return std::string_view::npos;
}

// The general entities an internal DOCTYPE subset declares ("<!ENTITY name", not "<!ENTITY % name").
std::set<std::string, std::less<>> DeclaredEntities(std::string_view doctype) {
    std::set<std::string, std::less<>> names;
    for (std::size_t at = doctype.find("<!ENTITY"); at != std::string_view::npos;
         at = doctype.find("<!ENTITY", at + 8)) {
        std::size_t i = at + 8;
        while (i < doctype.size() &&
               (doctype[i] == ' ' || doctype[i] == '\t' || doctype[i] == '\r' || doctype[i] == '\n'))
            ++i;
        const std::string_view name = NameAt(doctype, i);
        if (!name.empty())
            names.emplace(name);
    }
    return names;
}

enum class Reference { Invalid, LessThan, Other };

// The reference that starts with the "&" at text[at]; the entity names declared are allowed too.
Reference ReferenceAt(std::string_view text, std::size_t at, const std::set<std::string, std::less<>>& declared) {
    std::size_t i = at + 1;
    if (i < text.size() && text[i] == '#') {
        const bool hex = i + 1 < text.size() && text[i + 1] == 'x';
        std::size_t digits = i + (hex ? 2 : 1);
        std::size_t end = digits;
        unsigned long value = 0;
        while (end < text.size() && (hex ? IsHexDigit(text[end]) : (text[end] >= '0' && text[end] <= '9'))) {
            if (value < 0x110000) {
                const char c = text[end];
                const unsigned digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
                value = value * (hex ? 16 : 10) + digit;
            }
            ++end;
        }
        if (end == digits || end >= text.size() || text[end] != ';')
            return Reference::Invalid;
        return value == '<' ? Reference::LessThan : Reference::Other;
    }
    const std::string_view name = NameAt(text, i);
    if (name.empty() || i + name.size() >= text.size() || text[i + name.size()] != ';')
        return Reference::Invalid;
    if (name == "lt")
        return Reference::LessThan;
    if (name == "amp" || name == "gt" || name == "quot" || name == "apos" || declared.contains(name))
        return Reference::Other;
    return Reference::Invalid;
}

// The comments, CDATA sections, processing instructions and DOCTYPE of a text, found by one walk
// from its start that goes only as far as it is asked about. Only an "&" that is no reference is
// asked about, so a document without one costs nothing; and as the "&"s come in text order, the
// walk never goes back: a text full of them costs one walk, not one per "&".
class OpaqueMarkupWalk {
public:
    explicit OpaqueMarkupWalk(std::string_view text) : m_text(text), m_next(text.find('<')) {}

    // Whether text[at] lies inside such markup; at is beyond the at of the call before.
    bool Contains(std::size_t at) {
        while (m_next != std::string_view::npos && m_next < at) {
            const std::size_t end = EndOfOpaqueMarkup(m_text, m_next);
            if (end == std::string_view::npos) {
                m_next = m_text.find('<', m_next + 1);
                continue;
            }
            m_start = m_next;
            m_end = end;
            m_next = m_text.find('<', end);
        }
        return m_start < at && at < m_end;
    }

private:
    std::string_view m_text;
    std::size_t m_next;      // the next "<" to look at
    std::size_t m_start = 0; // the last markup found
    std::size_t m_end = 0;
};

// A "<" inside a quoted attribute value of a start tag, in text before the parse.
bool HasBareLessThanInAttribute(std::string_view text) {
    for (std::size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i + 1)) {
        const std::size_t opaque = EndOfOpaqueMarkup(text, i);
        if (opaque != std::string_view::npos) {
            i = opaque - 1;
            continue;
        }
        char quote = 0;
        for (++i; i < text.size(); ++i) {
            const char c = text[i];
            if (quote != 0) {
                if (c == quote)
                    quote = 0;
                else if (c == '<')
                    return true;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
    }
    return false;
}

// A trace table's points: by far the most elements, so they are checked as they are read
// (CheckItemAttributes) instead of in a walk of their own.
bool IsTraceTable(pugi::xml_node node) {
    return std::strcmp(node.name(), "Table") == 0 && std::strcmp(node.parent().name(), "Trace") == 0;
}

} // namespace

pugi::xml_node NextInDocumentOrder(pugi::xml_node node, bool skipChildren) {
    if (!skipChildren)
        if (const pugi::xml_node child = node.first_child())
            return child;
    while (node && !node.next_sibling())
        node = node.parent();
    return node ? node.next_sibling() : pugi::xml_node();
}

bool XmlWellFormedness::CheckReferences(std::string_view text) {
    m_lessThanReferenced = false;
    std::set<std::string, std::less<>> declared;
    // A DOCTYPE stands before the root element: only the prolog is looked through for it.
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        const std::size_t end = EndOfOpaqueMarkup(text, at);
        if (end == std::string_view::npos)
            break;
        if (text.substr(at).starts_with("<!DOCTYPE")) {
            declared = DeclaredEntities(text.substr(at, end - at));
            break;
        }
        at = end - 1;
    }
    bool lessThan = false;
    OpaqueMarkupWalk opaque(text);
    for (const char* p = static_cast<const char*>(std::memchr(text.data(), '&', text.size())); p != nullptr;
         p = static_cast<const char*>(std::memchr(p + 1, '&', text.size() - (p + 1 - text.data())))) {
        const std::size_t at = static_cast<std::size_t>(p - text.data());
        const Reference reference = ReferenceAt(text, at, declared);
        if (reference == Reference::Invalid && !opaque.Contains(at))
            return false;
        lessThan = lessThan || reference == Reference::LessThan;
    }
    // Looked for only when the text holds such a reference: the parse rewrites the text in place,
    // so the answer cannot wait until a value with a "<" asks for it.
    m_lessThanReferenced = lessThan && !HasBareLessThanInAttribute(text);
    return true;
}

bool CheckAttributes(pugi::xml_node element, bool& lessThanInValue) {
    // Elements have a handful of attributes, which are compared pair by pair; beyond that the
    // names are sorted, so that an element flooded with attributes costs n log n, not n * n.
    constexpr std::size_t kPairwise = 8;
    const pugi::xml_attribute first = element.first_attribute();
    std::size_t count = 0;
    for (pugi::xml_attribute a = first; a; a = a.next_attribute()) {
        lessThanInValue = lessThanInValue || std::strchr(a.value(), '<') != nullptr;
        ++count;
    }
    if (count <= kPairwise) {
        for (pugi::xml_attribute a = first; a; a = a.next_attribute())
            for (pugi::xml_attribute b = first; b != a; b = b.next_attribute())
                if (std::strcmp(a.name(), b.name()) == 0)
                    return false;
        return true;
    }
    std::vector<const char*> names;
    names.reserve(count);
    for (pugi::xml_attribute a = first; a; a = a.next_attribute())
        names.push_back(a.name());
    std::sort(names.begin(), names.end(), [](const char* x, const char* y) { return std::strcmp(x, y) < 0; });
    return std::adjacent_find(names.begin(), names.end(),
                              [](const char* x, const char* y) { return std::strcmp(x, y) == 0; }) == names.end();
}

bool XmlWellFormedness::CheckDocument(const pugi::xml_document& document) const {
    int roots = 0;
    for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling())
        if (node.type() == pugi::node_element && ++roots > 1)
            return false;
    bool lessThanInValue = false;
    for (pugi::xml_node node = document.first_child(); node;) {
        if (node.type() == pugi::node_element && !CheckAttributes(node, lessThanInValue))
            return false;
        node = NextInDocumentOrder(node, node.type() == pugi::node_element && IsTraceTable(node));
    }
    return !lessThanInValue || LessThanIsReferenced();
}

} // namespace vantrel
