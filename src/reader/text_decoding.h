#pragma once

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

// The last `count` characters (code points) of a UTF-8 text; the whole text when it is shorter.
std::string_view LastCharacters(std::string_view text, std::size_t count);

} // namespace vantrel
