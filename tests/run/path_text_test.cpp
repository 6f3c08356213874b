#include "run/path_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vantrel {
namespace {

// Name order is the order a file manager shows a folder in: numbers by their value, letters
// regardless of case, and still one fixed order for names that read the same.
TEST(NameBefore, SortsAsAFileManagerShowsAFolder) {
    // In name order; "\u00c9" and "\u00e9" are one letter in two cases.
    const std::vector<std::string> ordered = {"9.xml",
                                              "10.xml",
                                              "A.xml",
                                              "a.xml",
                                              "b.xml",
                                              "run.xml",
                                              "run01.xml",
                                              "run1.xml",
                                              "Run2.csv",
                                              "run2b.xml",
                                              "run10.xml",
                                              "run100000000000000000000.xml",
                                              "z.xml",
                                              "\u00c9t\u00e9.xml",
                                              "\u00e9t\u00e92.xml"};
    for (const bool reversed : {false, true}) {
        std::vector<std::string> names = ordered;
        // Byte by byte first, which differs from name order in almost every place.
        std::sort(names.begin(), names.end());
        if (reversed) {
            std::reverse(names.begin(), names.end());
        }
        std::sort(names.begin(), names.end(), NameBefore);
        EXPECT_EQ(names, ordered);
    }
}

// A strict order: no name before itself, and of two names that differ exactly one first.
TEST(NameBefore, IsAStrictOrder) {
    const char* const names[] = {"run1.xml", "run01.xml", "Run1.xml", "run1", "run", "", "1", "01", "\u00c9", "\u00e9"};
    for (const std::string_view a : names) {
        EXPECT_FALSE(NameBefore(a, a)) << a;
        for (const std::string_view b : names) {
            if (a != b) {
                EXPECT_NE(NameBefore(a, b), NameBefore(b, a)) << a << " and " << b;
            }
        }
    }
}

} // namespace
} // namespace vantrel
