#pragma once

#include "support/temp_dir.h"

#include <string>

namespace vantrel::testing {

// Path and bytes of a reader fixture under tests/data/reader.
inline std::string FixturePath(const std::string& name) {
    return std::string(VANTREL_TEST_DATA_DIR) + "/reader/" + name;
}

inline std::string Fixture(const std::string& name) {
    return TempDir::Read(FixturePath(name));
}

} // namespace vantrel::testing
