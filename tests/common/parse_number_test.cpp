#include "common/parse_number.h"
#include "reader/reader_errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace vantrel {
namespace {

std::string Repeat(const std::string& text, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

struct NumberCase {
    std::string text;
    double expected;
};

TEST(ParseNumber, ReadsTheLeadingNumberOfAText) {
    const NumberCase cases[] = {
        {"", 0},
        {"1000000000", 1e9},
        {"-80.25", -80.25},
        {"+5", 5},
        {".5", 0.5},
        {"-.5", -0.5},
        {"5.", 5},
        {"1.2.3", 1.2},
        {" 1 2\t3\n", 123},   // blanks, tabs and line feeds anywhere
        {"- 4 . 5 e 1", -45}, // even between sign, digits and exponent
        {"1e3", 1000},
        {"2.5E-3", 0.0025},
        {"1d2", 100}, // D introduces an exponent too, either case
        {"1D+2", 100},
        {"1e", 1}, // an exponent letter without digits is ignored
        {"1e+", 1},
        {"12abc", 12},
        {"1,000", 1}, // stops at the comma
        {"\r5", 0},   // a CR is not ignored: no number before it
        {"abc", 0},
        {"-", 0},
        {".", 0},
        {"--5", 0},
        {"NaN", 0},
        {"inf", 0},
        {"-Infinity", 0},
        {"&HFF", 255},
        {"&hff", 255},
        {"&H 1F", 31},
        {"&HFFFF", 65535}, // read unsigned
        {"&O17", 15},
        {"&O19", 1}, // 9 is no octal digit
        {"&H", 0},
        {"&X12", 0},
        {"1e-400", 0}, // below the smallest double
        {"-0", 0},
        {"0e99999", 0},
        {"000123.4500", 123.45},
    };
    for (const NumberCase& c : cases) {
        const double value = ParseNumber(c.text);
        EXPECT_EQ(value, c.expected) << '"' << c.text << '"';
        EXPECT_FALSE(std::signbit(value) && value == 0) << '"' << c.text << "\" gave negative zero";
    }
}

// Short decimals (the levels of every trace) take a cheaper road than the general reading:
// they must give the same doubles, at the limit of that road's 15 digits and beyond it.
TEST(ParseNumber, ShortDecimalsReadAsTheGeneralReadingReadsThem) {
    std::vector<std::string> texts = {"999999999999999",
                                      "9999999999999999",
                                      "0.000000000000001",
                                      "123456789012.345",
                                      "1234567890123.456",
                                      "-0.0",
                                      "00000000000000012.5",
                                      "7.",
                                      "-87.25x",
                                      "-87.25.1",
                                      "1.5e2",
                                      "4503599627370497.5"};
    std::mt19937_64 random(11);
    for (int i = 0; i < 50000; ++i) {
        const int places = static_cast<int>(random() % 8);
        const long long units = static_cast<long long>(random() % 2000000000000ULL) - 1000000000000LL;
        std::string text = std::to_string(units < 0 ? -units : units);
        if (places > 0) {
            text.insert(0, static_cast<std::size_t>(std::max(0, places + 1 - static_cast<int>(text.size()))), '0');
            text.insert(text.size() - static_cast<std::size_t>(places), ".");
        }
        texts.push_back((units < 0 ? "-" : "") + text);
    }
    int wrong = 0;
    for (const std::string& text : texts) {
        double expected = 0;
        const auto [stop, ec] = std::from_chars(text.data(), text.data() + text.size(), expected);
        ASSERT_EQ(ec, std::errc()) << text;
        if (text.substr(static_cast<std::size_t>(stop - text.data())).find_first_of(".e") != std::string::npos)
            continue; // the general reading's own cases, above
        if (expected == 0)
            expected = 0;
        if (ParseNumber(text) != expected && ++wrong <= 10)
            ADD_FAILURE() << text << " read as " << ParseNumber(text);
    }
}

TEST(ParseNumber, TooLargeForADoubleIsAnError) {
    for (const std::string& text :
         {std::string("1e400"), std::string("-1e309"), std::string("1e99999999999"), std::string(400, '9')})
        EXPECT_THROW(ParseNumber(text), NumberOutOfRange) << text;
    EXPECT_EQ(ParseNumber("1.7976931348623157e308"), 1.7976931348623157e308);
}

// The message names the number, but only by its first few dozen characters.
TEST(ParseNumber, TheMessageQuotesAnExcerptOfTheText) {
    const std::string huge = "1" + std::string(std::size_t{10} * 1000 * 1000, '0');
    try {
        ParseNumber(huge);
        ADD_FAILURE() << "no NumberOutOfRange";
    } catch (const NumberOutOfRange& error) {
        EXPECT_EQ(std::string(error.what()),
                  "the number \"" + huge.substr(0, kQuotedExcerptLength) + "...\" is too large");
    }
    const std::pair<std::string, std::string> cases[] = {
        {"1e400", "\"1e400\""},
        {std::string(40, '9'), "\"" + std::string(40, '9') + "\""},
        {std::string(41, '9'), "\"" + std::string(40, '9') + "...\""},
        // Never half a character: the cut moves back to where the last whole one ends.
        {std::string(39, 'a') + "\xC3\xA9zz", "\"" + std::string(39, 'a') + "...\""},
        // Controls show visibly, the others as they are: an ESC, OSC and BEL would clear the
        // terminal and set its title.
        {"1e999\x1B[2J\x1B]0;X\x07", "\"1e999\\x1B[2J\\x1B]0;X\\x07\""},
        {std::string("\0\t\n\r\x7F", 5), "\"\\x00\\x09\\x0A\\x0D\\x7F\""},
        {"\xC2\x9B\xC2\xA0\xC3\xA9\xE2\x82\xAC", "\"\\x9B\xC2\xA0\xC3\xA9\xE2\x82\xAC\""},
        {"a\x9B\xFF\xE2\x82", "\"a\\x9B\\xFF\\xE2\\x82\""},
        // A control spelled in more bytes than it needs (CSI, ESC) or a surrogate half is no
        // character: its bytes show, and none reaches a terminal that might decode it loosely.
        {"\xE0\x82\x9B"
         "2J\xC0\x9B\xED\xA0\x80",
         "\"\\xE0\\x82\\x9B"
         "2J\\xC0\\x9B\\xED\\xA0\\x80\""},
        // The cut counts the text's own bytes, not its escapes.
        {std::string(41, '\x07'), "\"" + Repeat("\\x07", 40) + "...\""},
    };
    for (const auto& [text, quoted] : cases) {
        EXPECT_EQ(QuotedExcerpt(text), quoted) << text;
    }
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    const std::pair<double, double> cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {2.5001, 3}, {-0.4, 0}, {7, 7},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(RoundHalfEven(value), expected) << value;
}

TEST(RoundToInt, FailsOutsideTheFieldWidth) {
    EXPECT_EQ(RoundToInt16(32767.4), 32767);
    EXPECT_EQ(RoundToInt16(-32768.5), -32768); // rounds to the even -32768, which fits
    EXPECT_THROW(RoundToInt16(32767.5), NumberOutOfRange);
    EXPECT_THROW(RoundToInt16(-32769), NumberOutOfRange);
    EXPECT_THROW(RoundToInt16(std::nan("")), NumberOutOfRange);
    EXPECT_EQ(RoundToInt32(2147483647.0), 2147483647);
    EXPECT_EQ(RoundToInt32(-2147483648.5), -2147483648);
    EXPECT_THROW(RoundToInt32(2147483647.5), NumberOutOfRange);
    EXPECT_THROW(RoundToInt32(1e10), NumberOutOfRange);
}

} // namespace
} // namespace vantrel
