/*
 * Writes the shared strings from a table the worksheets have already filled; the position of an
 * item is the index their cells hold.
 */
#include "excel/xlsx/shared_strings_part.h"

#include "excel/xlsx/namespaces.h"
#include "excel/xlsx/xml_writer.h"

namespace vantrel::excel::xlsx {

namespace {
// Inner line breaks count but inner spaces do not: "a b" gives false, "a\nb" true.
bool NeedsPreserve(std::string_view s) {
    if (s.empty())
        return false;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    return blank(s.front()) || blank(s.back()) || s.find('\n') != std::string_view::npos;
}
} // namespace

std::string SharedStringsPart(const SharedStringTable& strings) {
    std::string out;
    XmlWriter w(out);
    w.Declaration();
    // One text used by three cells gives a count of 3 and a uniqueCount of 1.
    w.Start("sst").Attr("xmlns", kNsMain).Attr("count", static_cast<std::int64_t>(strings.References()));
    w.Attr("uniqueCount", static_cast<std::int64_t>(strings.Order().size()));
    for (std::uint32_t poolIndex : strings.Order()) {
        const std::string& text = strings.Pool().Get(poolIndex);
        w.Start("si");
        w.Start("t");
        if (NeedsPreserve(text))
            w.Attr("xml:space", "preserve");
        w.Text(EncodeCellText(text));
        w.End("t");
        w.End("si");
    }
    w.End("sst");
    return out;
}

} // namespace vantrel::excel::xlsx
