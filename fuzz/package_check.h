#pragma once

#include <cstdint>
#include <vector>

namespace vantrel::fuzzing {

// Aborts with a message unless the bytes are a zip archive that opens with its consistency
// checked and whose every XML part (".xml", ".rels") parses.
void CheckPackage(const std::vector<std::uint8_t>& package);

} // namespace vantrel::fuzzing
