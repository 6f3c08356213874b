#pragma once

#include <cstdint>
#include <string_view>

namespace vantrel {

// A measurement function of a digital screen: its unit, the parameters of its vertical scale
// and position, and whether the position sits in the middle of the ten divisions (otherwise
// at the top).
struct DigitalFunction {
    std::string_view name;
    std::int32_t unitCode;
    std::string_view unitText;
    std::string_view scaleParameter;
    std::string_view positionParameter;
    bool centred;
};

// The function of that name, or nullptr for a text outside the six known ones.
const DigitalFunction* FindDigitalFunction(std::string_view name);

// "Phase-Freq" and "PartialFFT" have a frequency X axis; the other functions a time axis.
constexpr bool IsFrequencyFunction(std::string_view name) {
    return name == "Phase-Freq" || name == "PartialFFT";
}

} // namespace vantrel
