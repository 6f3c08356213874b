#include "excel/xlsx/xml_writer.h"

#include <algorithm>
#include <charconv>

namespace vantrel::excel::xlsx {

namespace {

// Appends the shortest text of value when value is the double nearest to a decimal with at
// most four places and lies below 1e9 in magnitude; false (nothing appended) otherwise. Such
// a decimal is the only one of four places or fewer within half a unit in the last place of
// the double (the units are 1e-4 apart, the doubles below 1e9 less than 1.2e-7), so it is the
// shortest text that reads back, and integer digits are much cheaper to produce than the
// general shortest-text search. Readings (levels with two decimals, point numbers) are nearly
// all of this kind.
bool AppendShortDecimal(std::string& out, double value) {
    constexpr double kScale = 1e4;
    constexpr int kPlaces = 4;
    if (!(value > -1e9 && value < 1e9))
        return false;
    // Rounded half away from zero; any value it does not land on exactly fails the check below.
    const double scaled = value * kScale;
    const auto units = static_cast<long long>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
    if (static_cast<double>(units) / kScale != value)
        return false;
    unsigned long long magnitude = static_cast<unsigned long long>(units < 0 ? -units : units);
    int places = kPlaces;
    while (places > 0 && magnitude % 10 == 0) {
        magnitude /= 10;
        --places;
    }
    char digits[24];
    const int count = static_cast<int>(std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
    // The general form takes the exponent notation when it is strictly shorter: 100000 is
    // "1e+05" and 0.0001 is "1e-04". Below 1e9 the exponent has two digits.
    int significant = count;
    while (significant > 1 && digits[significant - 1] == '0')
        --significant;
    const int integerDigits = count > places ? count - places : 1;
    const int fixedLength = integerDigits + (places > 0 ? places + 1 : 0);
    const int exponentLength = significant + (significant > 1 ? 1 : 0) + 4;
    if (exponentLength < fixedLength)
        return false;
    // Composed here and appended once.
    char text[32];
    char* end = text;
    if (units < 0)
        *end++ = '-';
    const auto n = static_cast<std::size_t>(count);
    const auto p = static_cast<std::size_t>(places);
    if (count <= places) {
        *end++ = '0';
        *end++ = '.';
        for (std::size_t zeros = p - n; zeros > 0; --zeros)
            *end++ = '0';
        end = std::copy(digits, digits + n, end);
    } else {
        end = std::copy(digits, digits + (n - p), end);
        if (places > 0) {
            *end++ = '.';
            end = std::copy(digits + (n - p), digits + n, end);
        }
    }
    out.append(text, static_cast<std::size_t>(end - text));
    return true;
}

} // namespace

void AppendNumber(std::string& out, double value) {
    if (value == 0) {
        out.push_back('0');
        return;
    }
    if (AppendShortDecimal(out, value))
        return;
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, static_cast<std::size_t>(res.ptr - buf));
}

void AppendInteger(std::string& out, std::int64_t value) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, static_cast<std::size_t>(res.ptr - buf));
}

namespace {

// Length of the valid UTF-8 sequence at s[i] and its code point; 0 when invalid.
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& cp) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t len = 0;
    char32_t min = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        cp = c & 0x1F;
        min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        cp = c & 0x0F;
        min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        cp = c & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > s.size())
        return 0;
    for (std::size_t k = 1; k < len; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

} // namespace

void AppendEscaped(std::string& out, std::string_view s, bool attribute) {
    std::size_t i = 0;
    while (i < s.size()) {
        // Copy the run of characters that need nothing.
        std::size_t run = i;
        while (run < s.size()) {
            unsigned char c = static_cast<unsigned char>(s[run]);
            if (c < 0x20 || c >= 0x80 || c == '&' || c == '<' || c == '>' || (attribute && c == '"'))
                break;
            ++run;
        }
        out.append(s.data() + i, run - i);
        i = run;
        if (i >= s.size())
            break;
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\t':
                out += attribute ? "&#9;" : "\t";
                break;
            case '\n':
                out += attribute ? "&#10;" : "\n";
                break;
            case '\r':
                out += "&#13;";
                break;
            default:
                break; // other C0 controls cannot appear in XML 1.0
            }
            ++i;
            continue;
        }
        char32_t cp = 0;
        std::size_t len = DecodeUtf8(s, i, cp);
        if (len == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        if (cp != 0xFFFE && cp != 0xFFFF)
            out.append(s.data() + i, len);
        i += len;
    }
}

std::string EncodeCellText(std::string_view s) {
    auto isHex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); };
    std::string out;
    out.reserve(s.size());
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 && c != '\t' && c != '\n') {
            out += "_x00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
            out += '_';
        } else if (c == '_' && i + 6 < s.size() + 0 && s[i + 1] == 'x' && isHex(s[i + 2]) && isHex(s[i + 3]) &&
                   isHex(s[i + 4]) && isHex(s[i + 5]) && s[i + 6] == '_') {
            out += "_x005F_";
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void XmlWriter::Declaration() {
    m_out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
}

void XmlWriter::CloseStart() {
    if (m_open) {
        m_out.push_back('>');
        m_open = false;
    }
}

XmlWriter& XmlWriter::Start(std::string_view name) {
    CloseStart();
    m_out.push_back('<');
    m_out.append(name);
    m_open = true;
    return *this;
}

XmlWriter& XmlWriter::Attr(std::string_view name, std::string_view value) {
    m_out.push_back(' ');
    m_out.append(name);
    m_out += "=\"";
    AppendEscaped(m_out, value, true);
    m_out.push_back('"');
    return *this;
}

XmlWriter& XmlWriter::Attr(std::string_view name, double value) {
    m_out.push_back(' ');
    m_out.append(name);
    m_out += "=\"";
    AppendNumber(m_out, value);
    m_out.push_back('"');
    return *this;
}

XmlWriter& XmlWriter::Attr(std::string_view name, std::int64_t value) {
    m_out.push_back(' ');
    m_out.append(name);
    m_out += "=\"";
    AppendInteger(m_out, value);
    m_out.push_back('"');
    return *this;
}

void XmlWriter::End(std::string_view name) {
    if (m_open) {
        m_out += "/>";
        m_open = false;
        return;
    }
    m_out += "</";
    m_out.append(name);
    m_out.push_back('>');
}

void XmlWriter::Text(std::string_view text) {
    CloseStart();
    AppendEscaped(m_out, text, false);
}

void XmlWriter::Number(double value) {
    CloseStart();
    AppendNumber(m_out, value);
}

void XmlWriter::Integer(std::int64_t value) {
    CloseStart();
    AppendInteger(m_out, value);
}

void XmlWriter::Raw(std::string_view xml) {
    CloseStart();
    m_out.append(xml);
}

void XmlWriter::Leaf(std::string_view name, std::string_view text) {
    Start(name);
    CloseStart();
    AppendEscaped(m_out, text, false);
    End(name);
}

} // namespace vantrel::excel::xlsx
