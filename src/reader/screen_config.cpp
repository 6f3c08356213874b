/*
 * Reads the settings of one screen and derives from them the level units and the vertical range.
 * ReadScreenConfig fills the caller's config and also keeps digital settings, screen values and
 * the impedance in the reader. DigitalVerticalRange relies on those digital settings and
 * LevelScales on the finished config, so both come after it.
 */
#include "common/checked.h"
#include "reader/digital_functions.h"
#include "reader/source_reader.h"

#include <array>
#include <cmath>

namespace vantrel {
namespace {

// Codes continue after the spectrum codes 0 to 6. The names must match the spellings
// IsFrequencyFunction compares with.
constexpr std::array<DigitalFunction, 6> kDigitalFunctions = {{
    {"Freq-Time", 7, "Hz", "DGT_VERTSCALE_FREQ", "DGT_VERTPOSITION", true},
    {"Phase-Time", 8, "deg", "DGT_VERTSCALE_PHASE", "DGT_VERTPOSITION_PHASE", true},
    {"Power-Time", 9, "dBm", "DGT_VERTSCALE_POWER", "DGT_VERTPOSITION_POWER", false},
    {"IQ-Time", 10, "V", "DGT_VERTSCALE_IQ", "DGT_VERTPOSITION_IQ", true},
    {"PartialFFT", 11, "dBm", "DGT_VERTSCALE_PARTFFT", "DGT_VERTPOSITION_PARTFFT", false},
    {"Phase-Freq", 12, "deg", "DGT_VERTSCALE_PHAFREQ", "DGT_VERTPOSITION_PHAFREQ", true},
}};

// The spectrum level units in the order of their codes 0..6.
constexpr std::array<std::string_view, 7> kSpectrumUnits = {"dBm", "dBmV", "dBuV", "dBuVemf", "dBpW", "Watts", "Volts"};

} // namespace

// The pointer refers to a static table, so it stays valid and must not be freed.
const DigitalFunction* FindDigitalFunction(std::string_view name) {
    for (const DigitalFunction& function : kDigitalFunctions)
        if (function.name == name)
            return &function;
    return nullptr;
}

// Returns 0 on success and 1 for an unknown digital function. The config is filled in place, so
// after a 1 or an exception it mixes new values with earlier ones.
std::int16_t SourceReader::ReadScreenConfig(std::int32_t screen, ScreenConfig& config) {
    auto number = [&](std::string_view id) { return ScreenNumber(id, screen); };
    auto text = [&](std::string_view id) { return ScreenParameterView(id, screen); };

    config.centerFrequency = number("CF");
    config.startFrequency = number("FA");
    config.span = number("SP");
    config.stopFrequency = number("FB");
    // FO is not even read while the switch is off, so the value left there has no effect.
    config.frequencyOffset = text("FOON") == "ON" ? number("FO") : 0;
    // The file gives microseconds.
    config.sweepTime = number("SW") / 1000000;
    config.resolutionBandwidth = number("RB");
    config.videoBandwidth = number("VB");
    config.referenceLevel = number("RL");
    config.referenceOffset = text("ROON") == "ON" ? number("RO") : 0;
    config.attenuation = number("ATDUALCH");
    config.impedance = RoundToInt32(number("OHMDUALCH"));
    // Narrower than the config field: 40000 fits there but is out of range here.
    m_conversionImpedance = RoundToInt16(config.impedance);

    DigitalSettings& digital = m_digital[screen];
    digital.digitalMode = text("DGT_EXE");
    // On a spectrum screen only digitalMode is updated, so the other digital fields mean something
    // only while it is "ON".
    if (digital.digitalMode != "ON") {
        config.unitText = text("AUNITS");
        // The code is the position in the list, so "dBuV" gives 2; a unit not listed leaves
        // unitCode as it was.
        for (std::size_t code = 0; code < kSpectrumUnits.size(); ++code)
            if (config.unitText == kSpectrumUnits[code])
                config.unitCode = static_cast<std::int32_t>(code);
        config.divisionScale = number("DD");
    } else {
        digital.startTime = number("DGT_HORIZPOSITION");
        digital.stopTime = number("DGT_STOPTIME");
        digital.horizontalScale = number("DGT_HORIZSCALE");
        digital.captureTime = number("DGT_CAPTTIME");
        digital.captureBandwidth = number("DGT_CAPTBW");
        digital.measurementFunction = text("DGT_MEASFUNCTION");
        const DigitalFunction* function = FindDigitalFunction(digital.measurementFunction);
        // Leaves before the unit, the scale, the display level and m_screenValues are set for this
        // screen.
        if (function == nullptr)
            return 1;
        config.unitText = function->unitText;
        config.unitCode = function->unitCode;
        config.divisionScale = number(function->scaleParameter);
    }

    config.logScale = text("VS") == "LOG" ? AxisScale::Logarithmic : AxisScale::Linear;

    if (config.logScale == AxisScale::Linear) {
        // A linear axis shows volts whatever the level unit.
        config.referenceLevelDisplay = ConvertLevel(config.referenceLevel, config.unitText, "Volts");
    } else if (config.unitText == "Volts" || config.unitText == "Watts") {
        // Volts and watts are not logarithmic, so a dB axis needs them in dBm: 0.001 W is 0 dBm.
        config.referenceLevelDisplay = ConvertLevel(config.referenceLevel, config.unitText, "dBm");
    } else {
        config.referenceLevelDisplay = config.referenceLevel;
    }

    // The order must follow the members of ScreenValues; four of them are doubles, so a swap would
    // still compile.
    m_screenValues[screen] = {config.span, config.startFrequency, config.stopFrequency, config.sweepTime,
                              config.unitText};
    return 0;
}

DisplayScales LevelScales(const ScreenConfig& config) {
    DisplayScales scales;
    if (config.logScale == AxisScale::Linear) {
        const ScaledValue shown = FormatVolts(config.referenceLevelDisplay);
        scales.levelUnit = shown.unit;
        // Display units per volt: 0.002 shown as 2 gives 1000. A reference level of 0 has no
        // finite quotient.
        scales.levelFactor = Finite(shown.value / config.referenceLevelDisplay, "the level factor");
    } else {
        scales.levelUnit = config.unitText;
        scales.levelFactor = 1;
    }
    return scales;
}

VerticalRange SourceReader::DigitalVerticalRange(std::int32_t screen, double verticalFactor) const {
    const DigitalSettings& digital = m_digital[screen];
    if (digital.digitalMode != "ON")
        return {};
    VerticalRange range;
    if (const DigitalFunction* function = FindDigitalFunction(digital.measurementFunction)) {
        const double scale = ScreenNumber(function->scaleParameter, screen);
        const double position = ScreenNumber(function->positionParameter, screen);
        // With a scale of 10 per division, a centred position 0 spans 50 to -50, while a position
        // of 10 at the top spans 10 to -90.
        if (function->centred)
            range = {position + 5 * scale, position - 5 * scale};
        else
            range = {position, position - 10 * scale};
    }
    const double factor = verticalFactor;
    // The factor is raw units per display unit, hence the division: 50000 with a factor of 1000
    // gives 50.
    range.top = Finite(range.top / factor, "the top of the vertical axis");
    range.bottom = Finite(range.bottom / factor, "the bottom of the vertical axis");
    return range;
}

} // namespace vantrel
