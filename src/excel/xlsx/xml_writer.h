#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel::excel::xlsx {

// Appends well-formed XML to a string. The one place that escapes text and formats numbers:
// - text and attribute values are UTF-8; invalid byte sequences become U+FFFD, and
//   characters XML 1.0 does not allow (C0 controls other than tab, line feed and carriage
//   return; U+FFFE, U+FFFF) are dropped; a carriage return is written as &#13; so it
//   survives parsing;
// - numbers use the shortest text that reads back as the same double, with "." as the
//   decimal point whatever the locale.
// Start opens a tag; attributes follow; the tag closes when content or End comes.
// End(name) writes "/>" when the element got no content, else "</name>".
class XmlWriter {
public:
    explicit XmlWriter(std::string& out) : m_out(out) {}

    void Declaration();
    XmlWriter& Start(std::string_view name);
    XmlWriter& Attr(std::string_view name, std::string_view value);
    XmlWriter& Attr(std::string_view name, const char* value) { return Attr(name, std::string_view(value)); }
    XmlWriter& Attr(std::string_view name, const std::string& value) { return Attr(name, std::string_view(value)); }
    XmlWriter& Attr(std::string_view name, double value);
    XmlWriter& Attr(std::string_view name, std::int64_t value);
    XmlWriter& Attr(std::string_view name, int value) { return Attr(name, static_cast<std::int64_t>(value)); }
    void End(std::string_view name);
    void Text(std::string_view text);
    void Number(double value);
    void Integer(std::int64_t value);
    // Content written as is (already escaped).
    void Raw(std::string_view xml);

    // <name val="value"/>
    void Val(std::string_view name, std::string_view value) { Start(name).Attr("val", value).End(name); }
    void Val(std::string_view name, const char* value) { Val(name, std::string_view(value)); }
    void Val(std::string_view name, std::int64_t value) { Start(name).Attr("val", value).End(name); }
    void Val(std::string_view name, int value) { Val(name, static_cast<std::int64_t>(value)); }
    void ValNumber(std::string_view name, double value) { Start(name).Attr("val", value).End(name); }
    void ValBool(std::string_view name, bool value) { Val(name, value ? "1" : "0"); }
    // <name>text</name>
    void Leaf(std::string_view name, std::string_view text);

    std::string& Out() { return m_out; }

private:
    void CloseStart();
    std::string& m_out;
    bool m_open = false;
};

// The shortest text that reads back as value ("0" for zero of either sign).
void AppendNumber(std::string& out, double value);
void AppendInteger(std::string& out, std::int64_t value);
// Escapes for element content (attribute = false) or attribute values.
void AppendEscaped(std::string& out, std::string_view text, bool attribute);

// Cell text as the spreadsheet format stores it: control characters that XML cannot carry
// become _xHHHH_ (tab and line feed stay), and a literal "_xHHHH_" in the text gets its
// underscore escaped (_x005F_) so that readers do not decode it.
std::string EncodeCellText(std::string_view text);

} // namespace vantrel::excel::xlsx
