#pragma once

// Small helpers shared by the reader's source files; not part of its interface.

#include "reader/reader_errors.h"
#include "reader/records.h"

#include <pugixml.hpp>

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace vantrel::reader_support {

// Plain decimal text of a screen or marker number (0 gives "0", no blank, no sign), as the
// lookups compare it; no allocation.
class DecimalText {
public:
    explicit DecimalText(std::int64_t value) {
        const auto [end, ec] = std::to_chars(m_digits.data(), m_digits.data() + m_digits.size(), value);
        (void)ec;
        m_size = static_cast<std::size_t>(end - m_digits.data());
    }
    std::string_view View() const { return {m_digits.data(), m_size}; }

private:
    std::array<char, 24> m_digits{};
    std::size_t m_size = 0;
};

// Row arithmetic is 16-bit; a result outside it is an error, not a wrap.
inline std::int16_t Row16(std::int32_t row) {
    if (row < std::numeric_limits<std::int16_t>::min() || row > std::numeric_limits<std::int16_t>::max())
        throw NumberOutOfRange("the row " + std::to_string(row) + " is outside 16 bits");
    return static_cast<std::int16_t>(row);
}

inline std::int16_t Count16(std::size_t count, const char* what) {
    if (count > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max()))
        throw NumberOutOfRange(std::string("the number of ") + what + " exceeds 16 bits");
    return static_cast<std::int16_t>(count);
}

// A source whose traces have more points than a trace's slots is an error, not a truncation.
inline void CheckPointCount(std::int32_t points) {
    if (points > kMaxPoints)
        throw TraceLimitError("a trace holds at most " + std::to_string(kMaxPoints) + " points, the source has " +
                              std::to_string(points));
}

// The attribute's text; XmlStructureError when the element lacks it.
inline std::string_view RequiredAttribute(pugi::xml_node node, const char* name) {
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) {
        std::string what = "<" + std::string(node.name());
        if (const pugi::xml_attribute id = node.attribute("Id"))
            what += std::string(" Id=\"") + id.value() + "\"";
        throw XmlStructureError(what + "> has no " + name + " attribute");
    }
    return attribute.value();
}

} // namespace vantrel::reader_support
