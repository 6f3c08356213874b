#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace vantrel::testing {

// Path and bytes of a reader fixture under tests/data/reader.
inline std::string FixturePath(const std::string& name) {
    return std::string(VANTREL_TEST_DATA_DIR) + "/reader/" + name;
}

inline std::string Fixture(const std::string& name) {
    std::ifstream in(FixturePath(name), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace vantrel::testing
