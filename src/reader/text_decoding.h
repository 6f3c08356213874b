#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above
// U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// The bytes read as Windows-1252, converted to UTF-8. The five bytes that code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same number.
std::string DecodeWindows1252(std::string_view bytes);

// Text of a source file as UTF-8: the bytes themselves when they are valid UTF-8 (a leading
// byte-order mark removed), otherwise their Windows-1252 reading, kept in `storage`. Never
// returns invalid UTF-8; the result views `bytes` or `storage`.
std::string_view DecodeSourceText(std::string_view bytes, std::string& storage);

// The encodings of 16 and 32 bits an XML text may come in.
enum class WideEncoding { None, Utf16LE, Utf16BE, Utf32LE, Utf32BE };

// The wide encoding the first bytes of an XML text announce: a byte-order mark, or a "<" (UTF-32)
// or "<?" or "<" (UTF-16) with its zero bytes. None for any other text, which is read as 8-bit.
WideEncoding DetectWideEncoding(std::string_view bytes);

// The bytes of a text in a wide encoding (not None) as UTF-8, its byte-order mark dropped. Nothing
// when they end in part of a code unit or hold a code unit that is no Unicode character: an
// unpaired surrogate, or a UTF-32 value above U+10FFFF.
std::optional<std::string> DecodeWide(std::string_view bytes, WideEncoding encoding);

// The last `count` characters (code points) of a UTF-8 text; the whole text when it is shorter.
std::string_view LastCharacters(std::string_view text, std::size_t count);

} // namespace vantrel
