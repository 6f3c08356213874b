/*
 * Brings the bytes of a source to UTF-8 and cuts text at character boundaries. DecodeSourceText
 * serves 8-bit text: it checks the bytes with IsValidUtf8 and falls back to DecodeWindows1252.
 * DecodeWide serves 16- and 32-bit text and takes an encoding such as DetectWideEncoding returns,
 * other than None. Both decoders write through AppendUtf8, and no state is kept between calls.
 */
#include "reader/text_decoding.h"

#include "common/utf8.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace vantrel {
namespace {

// Code points of 0x80..0x9F in Windows-1252.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The caller must rule out surrogates and values above 0x10FFFF, as nothing is checked here.
// 0x20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool IsSurrogate(char32_t cp) {
    return cp >= 0xD800 && cp <= 0xDFFF;
}

} // namespace

bool IsValidUtf8(std::string_view bytes) {
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        // Sources are mostly ASCII: skip it eight bytes at a time.
        while (n - i >= 8) {
            std::uint64_t word = 0;
            // Copied because the position need not be aligned for a 64-bit read. Byte order does
            // not matter, since the mask tests the top bit of each byte alike.
            std::memcpy(&word, bytes.data() + i, sizeof word);
            if ((word & 0x8080808080808080ULL) != 0)
                break;
            i += 8;
        }
        if (i == n)
            break;
        const std::size_t length = Utf8SequenceAt(bytes, i).length;
        // A zero length marks a malformed sequence; going on would also leave i where it is and
        // loop forever.
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::string DecodeWindows1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char c : bytes) {
        // A plain char may be signed, and 0xE9 would then be negative and pass as ASCII. From 0xA0
        // up the byte is its own code point, so 0xE9 becomes C3 A9.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            out.push_back(c);
        else if (b < 0xA0)
            AppendUtf8(out, kWindows1252High[b - 0x80]);
        else
            AppendUtf8(out, b);
    }
    return out;
}

std::string_view DecodeSourceText(std::string_view bytes, std::string& storage) {
    if (IsValidUtf8(bytes)) {
        if (bytes.starts_with(kUtf8ByteOrderMark))
            bytes.remove_prefix(kUtf8ByteOrderMark.size());
        // Here `storage` is left untouched, and the result lives only as long as the caller's
        // bytes.
        return bytes;
    }
    storage = DecodeWindows1252(bytes);
    return storage;
}

WideEncoding DetectWideEncoding(std::string_view bytes) {
    // The prefixes need their sv suffix: they contain zero bytes, where a plain literal would be
    // cut short.
    const auto starts = [&](std::string_view prefix) { return bytes.starts_with(prefix); };
    using namespace std::string_view_literals;
    // The longer marks first: a UTF-32 little-endian mark begins with the UTF-16 one.
    if (starts("\x00\x00\xFE\xFF"sv) || starts("\x00\x00\x00<"sv))
        return WideEncoding::Utf32BE;
    if (starts("\xFF\xFE\x00\x00"sv) || starts("<\x00\x00\x00"sv))
        return WideEncoding::Utf32LE;
    if (starts("\xFE\xFF"sv) || starts("\x00<"sv))
        return WideEncoding::Utf16BE;
    if (starts("\xFF\xFE"sv) || starts("<\x00"sv))
        return WideEncoding::Utf16LE;
    return WideEncoding::None;
}

std::optional<std::string> DecodeWide(std::string_view bytes, WideEncoding encoding) {
    const bool utf32 = encoding == WideEncoding::Utf32LE || encoding == WideEncoding::Utf32BE;
    const bool bigEndian = encoding == WideEncoding::Utf16BE || encoding == WideEncoding::Utf32BE;
    const std::size_t unit = utf32 ? 4 : 2;
    if (encoding == WideEncoding::None || bytes.size() % unit != 0)
        return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t units = bytes.size() / unit;
    // Puts the most significant byte first: for little-endian 3C 00 it reads offset 1, then offset
    // 0, giving 0x3C.
    auto unitAt = [&](std::size_t i) {
        char32_t value = 0;
        for (std::size_t k = 0; k < unit; ++k) {
            const unsigned char b = p[i * unit + (bigEndian ? k : unit - 1 - k)];
            value = (value << 8) | b;
        }
        return value;
    };
    std::string out;
    out.reserve(units);
    for (std::size_t i = 0; i < units; ++i) {
        char32_t cp = unitAt(i);
        if (!utf32 && cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units) {
            const char32_t low = unitAt(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        // A surrogate that found no partner above still has its own value and ends here.
        if (IsSurrogate(cp) || cp > 0x10FFFF)
            return std::nullopt;
        if (!(out.empty() && cp == 0xFEFF))
            AppendUtf8(out, cp);
    }
    return out;
}

std::string_view LastCharacters(std::string_view text, std::size_t count) {
    std::size_t pos = text.size();
    while (count > 0 && pos > 0) {
        // Steps back over continuation bytes (10xxxxxx) to the lead byte, so a character is never
        // split.
        --pos;
        while (pos > 0 && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80)
            --pos;
        --count;
    }
    return text.substr(pos);
}

} // namespace vantrel
