#pragma once

#include <cstddef>
#include <string_view>

namespace vantrel {

// What an editor may put before a UTF-8 text to mark it as such; no part of the text.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// One character of a UTF-8 text as its bytes spell it.
struct Utf8Sequence {
    char32_t codePoint = 0;
    std::size_t length = 0; // its bytes; 0 when no character starts there
};

// The character whose bytes start at text[at] (at < text.size()): a byte below 0x80 alone, or a
// lead byte and its continuation bytes. Length 0 when the bytes there spell no character: a
// continuation byte or a byte that leads nothing (0xF8 and above) where a character should
// start, too few continuation bytes, an overlong form (a code point spelled in more bytes than it
// needs, such as C0 AF for "/" or E0 82 9B for U+009B, which a check of the shortest form would
// let past), a surrogate half (U+D800 to U+DFFF) or a code point above U+10FFFF.
// Inline: the reader decodes whole sources with it.
inline Utf8Sequence Utf8SequenceAt(std::string_view text, std::size_t at) noexcept {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t extra = 0;
    char32_t codePoint = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, codePoint = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, codePoint = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, codePoint = lead & 0x07, least = 0x10000;
    } else {
        return {};
    }
    if (text.size() - at <= extra)
        return {};
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80)
            return {};
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (codePoint < least || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return {};
    return {codePoint, extra + 1};
}

} // namespace vantrel
