/*
 * Checks Utf8SequenceAt with a table of byte strings: one test reads the character at index 1 of
 * each row and compares the code point and length it gets. Rows that hold a valid character sit at
 * the edges of the ranges, and the ill-formed ones must give code point 0 with length 0.
 */
#include "common/utf8.h"

#include <gtest/gtest.h>

#include <string_view>

namespace vantrel {
namespace {

TEST(Utf8SequenceAt, ReadsShortestFormsAndNothingElse) {
    struct Case {
        const char* what;
        std::string_view bytes; // the character is read at bytes[1], after an "a"
        char32_t codePoint;
        std::size_t length;
    };
    using namespace std::string_view_literals;
    // The sv suffix takes the size from the literal, so "a\0"sv holds two bytes; a view built from
    // a plain pointer would end before the NUL and have no byte at index 1.
    const Case cases[] = {
        {"ASCII", "aA"sv, U'A', 1},
        {"NUL", "a\0"sv, 0, 1},
        {"the least of two bytes", "a\xC2\x80"sv, 0x80, 2},
        {"the most of two bytes", "a\xDF\xBF"sv, 0x7FF, 2},
        {"the least of three bytes", "a\xE0\xA0\x80"sv, 0x800, 3},
        {"the last before the surrogates", "a\xED\x9F\xBF"sv, 0xD7FF, 3},
        {"the first after them", "a\xEE\x80\x80"sv, 0xE000, 3},
        {"U+FFFF is a character here; XML refuses it itself", "a\xEF\xBF\xBF"sv, 0xFFFF, 3},
        {"the least of four bytes", "a\xF0\x90\x80\x80"sv, 0x10000, 4},
        {"the last code point", "a\xF4\x8F\xBF\xBF"sv, 0x10FFFF, 4},
        {"only its own bytes", "a\xC3\xA9\xC3\xA9"sv, 0xE9, 2},
        {"overlong two bytes", "a\xC0\xAF"sv, 0, 0},
        {"overlong two bytes, C1", "a\xC1\xBF"sv, 0, 0},
        {"overlong three bytes (U+009B)", "a\xE0\x82\x9B"sv, 0, 0},
        {"overlong four bytes", "a\xF0\x8F\xBF\xBF"sv, 0, 0},
        {"a surrogate half", "a\xED\xA0\x80"sv, 0, 0},
        {"the last surrogate half", "a\xED\xBF\xBF"sv, 0, 0},
        {"above U+10FFFF", "a\xF4\x90\x80\x80"sv, 0, 0},
        {"a lead byte of nothing", "a\xF8\x88\x80\x80\x80"sv, 0, 0},
        {"0xFF", "a\xFF"sv, 0, 0},
        {"a continuation byte alone", "a\x80"sv, 0, 0},
        {"cut off by the end", "a\xE2\x82"sv, 0, 0},
        {"cut off by a byte below 0x80", "a\xE2\x82z"sv, 0, 0},
        {"cut off by a lead byte", "a\xE2\xC3\xA9"sv, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reading at index 1 shows that the offset counts: a read from index 0 would give the "a",
        // 0x61 with length 1.
        const Utf8Sequence read = Utf8SequenceAt(c.bytes, 1);
        EXPECT_EQ(read.length, c.length);
        EXPECT_EQ(static_cast<unsigned long>(read.codePoint), static_cast<unsigned long>(c.codePoint));
    }
}

} // namespace
} // namespace vantrel
