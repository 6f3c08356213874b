#pragma once

#include <cstdint>

namespace vantrel {

// A colour as the report stores it: red + 256 * green + 65536 * blue.
using Colour = std::int32_t;

constexpr Colour Rgb(int red, int green, int blue) {
    return static_cast<Colour>(red + 256 * green + 65536 * blue);
}

} // namespace vantrel
