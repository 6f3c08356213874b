#include "reader/xml_wellformed.h"

#include "common/utf8.h"

#include <algorithm>
#include <cstring>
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

// A code point XML allows in a document, written or referenced.
bool IsXmlChar(unsigned long c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The name at text[at...], "" when none starts there.
std::string_view NameAt(std::string_view text, std::size_t at) {
    std::size_t end = at;
    if (end < text.size() && IsNameStart(text[end]))
        while (++end < text.size() && IsNameChar(text[end])) {
        }
    return text.substr(at, end - at);
}

// What one pass over the bytes of a text finds.
enum class Characters { Allowed, Forbidden, NotUtf8 };

// Whether the bytes are UTF-8 holding only characters XML allows (no C0 control but tab, line
// feed and carriage return, no U+FFFE or U+FFFF); lessThans counts their "<". A U+FFFF is
// only forbidden in a UTF-8 text: read as Windows-1252 its bytes are three letters.
// The bytes are tested in blocks of a fixed size without a branch per byte, which the compiler
// turns into vector code, and only a block that holds a byte above 0x7F has its sequences
// decoded: a source is mostly ASCII with a line feed every few dozen bytes, where a test byte by
// byte would cost several times as much.
Characters ScanCharacters(std::string_view text, std::size_t& lessThans) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    lessThans = 0;
    bool forbiddenCharacter = false;
    std::size_t decodedTo = 0; // the sequences before it are decoded
    // Byte-wide throughout, so that the vector code tests 16 bytes at a time, not 4.
    const auto control = [](unsigned char b) {
        return static_cast<unsigned char>((b < 0x20) & !((b == '\t') | (b == '\n') | (b == '\r')));
    };
    const auto decode = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = std::max(from, decodedTo); i < to;) {
            if (p[i] < 0x80) {
                ++i;
                continue;
            }
            const Utf8Sequence sequence = Utf8SequenceAt(text, i);
            if (sequence.length == 0)
                return false;
            forbiddenCharacter = forbiddenCharacter || sequence.codePoint == 0xFFFE || sequence.codePoint == 0xFFFF;
            i += sequence.length;
            decodedTo = i;
        }
        return true;
    };
    // Below 256, so that a byte-wide count of "<" cannot overflow; a multiple of 16.
    constexpr std::size_t kBlock = 240;
    std::size_t i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        unsigned char controls = 0;
        unsigned char high = 0;
        unsigned char count = 0;
        for (std::size_t k = 0; k < kBlock; ++k) {
            const unsigned char b = p[i + k];
            controls |= control(b);
            high |= b;
            count += static_cast<unsigned char>(b == '<');
        }
        lessThans += count;
        if (controls != 0)
            return Characters::Forbidden;
        if ((high & 0x80) != 0 && !decode(i, i + kBlock))
            return Characters::NotUtf8;
    }
    for (; i < n; ++i) {
        if (control(p[i]) != 0)
            return Characters::Forbidden;
        lessThans += p[i] == '<';
    }
    if (!decode(n - n % kBlock, n))
        return Characters::NotUtf8;
    return forbiddenCharacter ? Characters::Forbidden : Characters::Allowed;
}

// One past the end of the comment that opens at text[at] ("<!--"); npos when it holds "--", ends
// in "-" or never ends, none of which XML allows.
std::size_t EndOfComment(std::string_view text, std::size_t at) {
    const std::size_t dashes = text.find("--", at + 4);
    if (dashes == std::string_view::npos || dashes + 2 >= text.size() || text[dashes + 2] != '>')
        return std::string_view::npos;
    return dashes + 3;
}

// What one walk through a DOCTYPE finds.
struct Doctype {
    std::size_t end = 0;           // one past its ">", or the text's size when it never ends
    bool declaresEntities = false; // "<!ENTITY" in its internal subset, general or parameter
    bool wellFormed = true;        // false for a broken comment in the internal subset
};

// The DOCTYPE that opens at text[at] ("<!DOCTYPE"): up to the ">" outside quotes, comments,
// processing instructions and the internal subset's brackets.
Doctype ScanDoctype(std::string_view text, std::size_t at) {
    Doctype doctype;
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
            doctype.end = i + 1;
            return doctype;
        } else if (c == '<') {
            const std::string_view rest = text.substr(i);
            std::size_t skipTo = std::string_view::npos;
            if (rest.starts_with("<!--")) {
                skipTo = EndOfComment(text, i);
                doctype.wellFormed = doctype.wellFormed && skipTo != std::string_view::npos;
            } else if (rest.starts_with("<?")) {
                const std::size_t close = text.find("?>", i + 2);
                skipTo = close == std::string_view::npos ? close : close + 2;
            } else if (rest.starts_with("<!ENTITY")) {
                doctype.declaresEntities = true;
                continue;
            } else {
                continue;
            }
            if (skipTo == std::string_view::npos)
                break;
            i = skipTo - 1;
        }
    }
    doctype.end = text.size();
    return doctype;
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
    if (rest.starts_with("<!DOCTYPE"))
        return ScanDoctype(text, at).end;
    return std::string_view::npos;
}

// One past the ">" of the tag that opens at text[at], quotes honoured; the text's size when it
// never ends.
std::size_t EndOfTag(std::string_view text, std::size_t at) {
    char quote = 0;
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i + 1;
        }
    }
    return text.size();
}

// Where a position of a text lies.
enum class Region { Content, Tag, Opaque };

// The markup of a text, found by one walk from its start that goes only as far as it is asked
// about: comments, CDATA sections, processing instructions and the DOCTYPE (opaque), and the tags
// between them. Only rare characters are asked about (an "&" that is no reference, a "]]>"), so a
// document without them costs nothing; and as they come in text order, the walk never goes back:
// a text full of them costs one walk, not one per question.
class MarkupWalk {
public:
    explicit MarkupWalk(std::string_view text) : m_text(text), m_next(text.find('<')) {}

    // Where text[at] lies; at is beyond the at of the call before.
    Region At(std::size_t at) {
        while (m_next != std::string_view::npos && m_next <= at) {
            const std::size_t opaque = EndOfOpaqueMarkup(m_text, m_next);
            m_region = opaque == std::string_view::npos ? Region::Tag : Region::Opaque;
            m_start = m_next;
            m_end = opaque == std::string_view::npos ? EndOfTag(m_text, m_next) : opaque;
            m_next = m_text.find('<', m_end);
        }
        return m_start <= at && at < m_end ? m_region : Region::Content;
    }

private:
    std::string_view m_text;
    std::size_t m_next;      // the next "<" to look at
    std::size_t m_start = 0; // the last markup found
    std::size_t m_end = 0;
    Region m_region = Region::Content;
};

enum class Reference { Invalid, LessThan, Other };

// The reference that starts with the "&" at text[at].
Reference ReferenceAt(std::string_view text, std::size_t at) {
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
        if (end == digits || end >= text.size() || text[end] != ';' || !IsXmlChar(value))
            return Reference::Invalid;
        return value == '<' ? Reference::LessThan : Reference::Other;
    }
    const std::string_view name = NameAt(text, i);
    if (name.empty() || i + name.size() >= text.size() || text[i + name.size()] != ';')
        return Reference::Invalid;
    if (name == "lt")
        return Reference::LessThan;
    if (name == "amp" || name == "gt" || name == "quot" || name == "apos")
        return Reference::Other;
    return Reference::Invalid;
}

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

// The processing instruction at text[at] ("<?") may stand there: one whose target is "xml" in any
// case is the XML declaration, which only the very start of the text holds, in lower case.
bool ProcessingInstructionAllowed(std::string_view text, std::size_t at) {
    const std::string_view target = NameAt(text, at + 2);
    if (target.size() != 3 || (target[0] | 0x20) != 'x' || (target[1] | 0x20) != 'm' || (target[2] | 0x20) != 'l')
        return true;
    const std::size_t start = text.starts_with(kUtf8ByteOrderMark) ? kUtf8ByteOrderMark.size() : 0;
    return at == start && target == "xml";
}

// The "<!" and "<?" of a text in order, found through their second character, which is rare
// elsewhere, instead of through every "<".
class DeclarationFinder {
public:
    explicit DeclarationFinder(std::string_view text)
        : m_text(text), m_bang(text.find('!')), m_question(text.find('?')) {}

    // The first at from or beyond; npos when there is none.
    std::size_t Next(std::size_t from) {
        for (;;) {
            if (m_bang != std::string_view::npos && m_bang <= from)
                m_bang = m_text.find('!', from + 1);
            if (m_question != std::string_view::npos && m_question <= from)
                m_question = m_text.find('?', from + 1);
            const std::size_t next = std::min(m_bang, m_question);
            if (next == std::string_view::npos)
                return next;
            // next > from >= 0, so it has a character before it.
            if (m_text[next - 1] == '<')
                return next - 1;
            from = next;
        }
    }

private:
    std::string_view m_text;
    std::size_t m_bang;
    std::size_t m_question;
};

// The comments, processing instructions and DOCTYPE of the text, each skipped whole once found,
// so that what they hold is not taken for markup. A "<!" or "<?" outside them opens such markup
// in a well-formed text (a "<" anywhere else fails the parse or the check after it).
XmlWellFormedness::Verdict CheckMarkup(std::string_view text) {
    using Verdict = XmlWellFormedness::Verdict;
    bool declaresEntities = false;
    DeclarationFinder finder(text);
    for (std::size_t at = finder.Next(0); at != std::string_view::npos;) {
        const std::string_view rest = text.substr(at);
        std::size_t end = std::string_view::npos;
        if (rest.starts_with("<?")) {
            if (!ProcessingInstructionAllowed(text, at))
                return Verdict::NotWellFormed;
            end = EndOfOpaqueMarkup(text, at);
        } else if (rest.starts_with("<!--")) {
            end = EndOfComment(text, at);
            if (end == std::string_view::npos)
                return Verdict::NotWellFormed;
        } else if (rest.starts_with("<!DOCTYPE")) {
            const Doctype doctype = ScanDoctype(text, at);
            if (!doctype.wellFormed)
                return Verdict::NotWellFormed;
            declaresEntities = declaresEntities || doctype.declaresEntities;
            end = doctype.end;
        } else {
            end = EndOfOpaqueMarkup(text, at);
        }
        at = finder.Next(end == std::string_view::npos ? at + 2 : end);
    }
    return declaresEntities ? Verdict::DeclaresEntities : Verdict::WellFormed;
}

// A trace table's points: by far the most elements, so they are checked as they are read
// (SourceReader::ReadTraceLevels) instead of in a walk of their own.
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

XmlWellFormedness::Verdict XmlWellFormedness::CheckText(std::string_view text) {
    m_lessThanReferenced = false;
    std::size_t lessThans = 0;
    switch (ScanCharacters(text, lessThans)) {
    case Characters::Allowed:
        break;
    case Characters::Forbidden:
        return Verdict::NotWellFormed;
    case Characters::NotUtf8:
        return Verdict::NotUtf8;
    }
    if (lessThans > kMaxMarkupItems)
        return Verdict::TooMuchMarkup;
    const Verdict markup = CheckMarkup(text);
    if (markup != Verdict::WellFormed)
        return markup;

    bool lessThan = false;
    MarkupWalk ampersands(text);
    for (const char* p = static_cast<const char*>(std::memchr(text.data(), '&', text.size())); p != nullptr;
         p = static_cast<const char*>(std::memchr(p + 1, '&', text.size() - (p + 1 - text.data())))) {
        const std::size_t at = static_cast<std::size_t>(p - text.data());
        const Reference reference = ReferenceAt(text, at);
        if (reference == Reference::Invalid && ampersands.At(at) != Region::Opaque)
            return Verdict::NotWellFormed;
        lessThan = lessThan || reference == Reference::LessThan;
    }

    // It ends a CDATA section, and may stand in a value, a comment or a processing instruction.
    MarkupWalk sectionEnds(text);
    for (std::size_t at = text.find("]]>"); at != std::string_view::npos; at = text.find("]]>", at + 1))
        if (sectionEnds.At(at) == Region::Content)
            return Verdict::NotWellFormed;

    // Looked for only when the text holds such a reference: the parse rewrites the text in place,
    // so the answer cannot wait until a value with a "<" asks for it.
    m_lessThanReferenced = lessThan && !HasBareLessThanInAttribute(text);
    return Verdict::WellFormed;
}

bool CheckAttributes(pugi::xml_node element, bool& lessThanInValue) {
    // Elements have a handful of attributes, which are compared pair by pair; beyond that the
    // names are sorted, so that an element flooded with attributes costs n log n, not n * n. A
    // hash set would take linear time on average, but the names come from the source, and names
    // chosen to collide would make it n * n again: a sort has no such worst case.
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
    for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
        // Text a fragment's parse keeps outside the root is never only blanks, which it drops.
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            return false;
        if (node.type() == pugi::node_element)
            ++roots;
    }
    if (roots != 1)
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
