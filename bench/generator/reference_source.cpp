#include "reference_source.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace vantrel::bench {

namespace {

// A small generator of our own: the standard distributions differ between libraries, and the
// reference input must be the same bytes everywhere.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in (0, 1].
    double Uniform() { return static_cast<double>((Next() >> 11) + 1) * 0x1.0p-53; }
    double Gauss(double sigma) {
        if (m_hasSpare) {
            m_hasSpare = false;
            return m_spare * sigma;
        }
        const double r = std::sqrt(-2 * std::log(Uniform()));
        const double a = 2 * std::numbers::pi * Uniform();
        m_spare = r * std::sin(a);
        m_hasSpare = true;
        return r * std::cos(a) * sigma;
    }

private:
    std::uint64_t m_state;
    double m_spare = 0;
    bool m_hasSpare = false;
};

// A narrow carrier seen through the resolution filter, or a modulated channel with a flat
// top and sloping skirts.
struct Emission {
    double frequency;
    double level; // dBm at the peak (carrier) or on the channel's top
    double width; // 0 for a carrier; the channel bandwidth otherwise
};

struct ScreenSetup {
    double centre, span, rbw, vbw, referenceLevel, sweepUs, noiseFloor;
    std::vector<Emission> emissions;
};

// Level of one emission at f, in dBm.
double EmissionLevel(const Emission& e, double f, double rbw) {
    const double sigma = rbw / 2.355;
    double offset = std::abs(f - e.frequency);
    if (e.width > 0) {
        offset -= e.width / 2;
        if (offset <= 0)
            return e.level;
        // Spectral regrowth falls about 35 dB over the first channel width, then the filter.
        return e.level - 35 * offset / e.width - 4.343 * offset * offset / (2 * sigma * sigma * 400);
    }
    return e.level - std::min(4.343 * offset * offset / (2 * sigma * sigma), 200.0);
}

double PowerSum(double a, double b) {
    return 10 * std::log10(std::pow(10.0, a / 10) + std::pow(10.0, b / 10));
}

std::string Fixed(double value, int decimals) {
    char text[48];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
    std::string s(text, end);
    // A level that rounds to zero is written without a sign, as instruments do.
    if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-')
        s.erase(0, 1);
    return s;
}

std::string Whole(double value) {
    return Fixed(value, 0);
}

const ScreenSetup kSetups[3] = {
    // 2.4 GHz band: a 20 MHz channel with a pilot carrier, a spur and a neighbour.
    {2442e6,
     40e6,
     300e3,
     300e3,
     0,
     20000,
     -88,
     {{2442e6, -31, 16.6e6}, {2442e6, -14, 0}, {2431e6, -63, 0}, {2458.4e6, -71.5, 0}}},
    // 900 MHz downlink: three carriers, one of them weak.
    {935e6, 10e6, 100e3, 30e3, -10, 50000, -95, {{932.4e6, -22, 0}, {935e6, -18.5, 0}, {937.6e6, -47, 0}}},
    // 5.8 GHz: a wide channel and a carrier above it.
    {5.8e9, 100e6, 1e6, 1e6, 10, 10000, -82, {{5.785e9, -24, 36e6}, {5.83e9, -40, 0}}},
};

std::vector<SourceParameter> ScreenParameters(const ScreenSetup& s, int markers) {
    const double start = s.centre - s.span / 2, stop = s.centre + s.span / 2;
    return {
        // Frequency, sweep, bandwidths and level: what the report's configuration shows.
        {"CF", Whole(s.centre)},
        {"SP", Whole(s.span)},
        {"FA", Whole(start)},
        {"FB", Whole(stop)},
        {"FOON", "OFF"},
        {"FO", "0"},
        {"CFSTEP", Whole(s.span / 10)},
        {"SW", Whole(s.sweepUs)},
        {"SWAUTO", "ON"},
        {"SWMODE", "CONT"},
        {"RB", Whole(s.rbw)},
        {"RBAUTO", "OFF"},
        {"VB", Whole(s.vbw)},
        {"VBAUTO", s.vbw == s.rbw ? "ON" : "OFF"},
        {"RL", Fixed(s.referenceLevel, 1)},
        {"ROON", "OFF"},
        {"RO", "0"},
        {"ATDUALCH", "10"},
        {"ATAUTO", "ON"},
        {"OHMDUALCH", "50"},
        {"PREAMP", "OFF"},
        {"INPUT", "RF"},
        {"AUNITS", "dBm"},
        {"DD", "10"},
        {"VS", "LOG"},
        {"HS", "LIN"},
        {"DET", "POS"},
        {"AVGNB", "16"},
        // The five traces' modes.
        {"TMODEA", "WRITE"},
        {"TMODEB", "MAXHOLD"},
        {"TMODEC", "AVERAGE"},
        {"TMODEM", "MINHOLD"},
        {"TMODEO", "VIEW"},
        // Trigger, display line and threshold.
        {"TRGSRC", "FREERUN"},
        {"TRGLVL", "0"},
        {"TRGDLY", "0"},
        {"DLON", "OFF"},
        {"DL", "-50"},
        {"THON", "OFF"},
        {"TH", "-70"},
        {"NOISECOR", "OFF"},
        {"REFOSC", "INT"},
        // The digital measurement settings are saved even when it is off.
        {"DGT_EXE", "OFF"},
        {"DGT_MEASFUNCTION", "Power-Time"},
        {"DGT_HORIZPOSITION", "0"},
        {"DGT_STOPTIME", "1000"},
        {"DGT_HORIZSCALE", "100"},
        {"DGT_CAPTTIME", "1000"},
        {"DGT_CAPTBW", "10000000"},
        {"DGT_VERTSCALE_FREQ", "100000"},
        {"DGT_VERTPOSITION", "0"},
        {"DGT_VERTSCALE_PHASE", "45"},
        {"DGT_VERTPOSITION_PHASE", "0"},
        {"DGT_VERTSCALE_POWER", "10"},
        {"DGT_VERTPOSITION_POWER", "0"},
        {"DGT_VERTSCALE_IQ", "0.05"},
        {"DGT_VERTPOSITION_IQ", "0"},
        {"DGT_VERTSCALE_PARTFFT", "10"},
        {"DGT_VERTPOSITION_PARTFFT", "0"},
        {"DGT_VERTSCALE_PHAFREQ", "45"},
        {"DGT_VERTPOSITION_PHAFREQ", "0"},
        // Markers.
        {"MKRNBON", std::to_string(markers)},
        {"MKRDLT", "OFF"},
        {"MKRFIX", "OFF"},
        {"MKRSEL", markers > 0 ? "1" : "Ref"},
    };
}

// One sweep's fluctuation of the signal and of the noise floor. The two draws are separate
// statements because the order in which a call's arguments are evaluated differs between
// compilers, and the bytes must not; the noise is drawn first, as the pinned bytes were made.
std::pair<double, double> Fluctuations(Random& rng, double signalSigma, double noiseSigma) {
    const double noise = rng.Gauss(noiseSigma);
    const double signal = rng.Gauss(signalSigma);
    return {signal, noise};
}

// Clear write, max hold, average, min hold and a second clear write over the same emissions.
std::vector<std::vector<double>> TraceLevels(const ScreenSetup& s, int points, Random& rng) {
    std::vector<std::vector<double>> t(5, std::vector<double>(static_cast<std::size_t>(points)));
    const double start = s.centre - s.span / 2;
    for (int p = 0; p < points; ++p) {
        const double f = start + s.span * p / (points - 1);
        double signal = -200;
        for (const Emission& e : s.emissions)
            signal = PowerSum(signal, EmissionLevel(e, f, s.rbw));
        const double floor = s.noiseFloor;
        const auto i = static_cast<std::size_t>(p);
        // Signals fluctuate from sweep to sweep too, less after averaging, held at their
        // extremes by the hold modes.
        const auto [s0, n0] = Fluctuations(rng, 0.6, 1.8);
        t[0][i] = PowerSum(signal + s0, floor + n0);
        const auto [s1, n1] = Fluctuations(rng, 0.6, 1.2);
        t[1][i] = PowerSum(signal + 0.8 + std::abs(s1), floor + 4.5 + std::abs(n1));
        const auto [s2, n2] = Fluctuations(rng, 0.1, 0.35);
        t[2][i] = PowerSum(signal + s2, floor - 2.5 + n2);
        const auto [s3, n3] = Fluctuations(rng, 0.6, 1.0);
        t[3][i] = PowerSum(signal - 0.8 - std::abs(s3), floor - 6 - std::abs(n3));
        const auto [s4, n4] = Fluctuations(rng, 0.6, 1.8);
        t[4][i] = PowerSum(signal + s4, floor + n4);
    }
    return t;
}

// Ten markers on the highest points of ten equal stretches, on traces A, B and C in turn
// (the tenth on the min-hold trace M), as a user sets them along a spectrum.
std::vector<SourceMarker> Markers(const std::vector<std::vector<double>>& levels, const std::vector<std::string>& freq,
                                  int points) {
    static constexpr const char* kTraces[10] = {"A", "B", "C", "A", "B", "C", "A", "B", "C", "M"};
    static constexpr int kTraceIndex[10] = {0, 1, 2, 0, 1, 2, 0, 1, 2, 3};
    std::vector<SourceMarker> markers;
    for (int m = 0; m < 10; ++m) {
        const auto& trace = levels[static_cast<std::size_t>(kTraceIndex[m])];
        const int lo = points * m / 10, hi = std::max(lo + 1, points * (m + 1) / 10);
        const auto peak = std::max_element(trace.begin() + lo, trace.begin() + hi) - trace.begin();
        const double y = trace[static_cast<std::size_t>(peak)];
        markers.push_back({m + 1,
                           {{"MKRON", "ON"},
                            {"MKRTRACE", kTraces[m]},
                            {"MKRINDEX", std::to_string(peak)},
                            {"MKRPOSX", freq[static_cast<std::size_t>(peak)]},
                            {"MKRPOSY", Fixed(y, 2)},
                            {"MKRPOSYGUI", Fixed(y, 1)}}});
    }
    return markers;
}

void Line(std::string& out, std::initializer_list<std::string_view> pieces) {
    for (std::string_view p : pieces)
        out.append(p);
    out += "\r\n";
}

} // namespace

ReferenceMeasurement MakeReferenceMeasurement(const ReferenceOptions& options) {
    if (options.screens < 1 || options.screens > 3)
        throw std::invalid_argument("screens must be 1 to 3");
    if (options.points < 2 || options.points > 1002)
        throw std::invalid_argument("points must be 2 to 1002");
    Random rng(options.seed);
    ReferenceMeasurement m;
    m.model = "TQ5620";
    m.year = 2009;
    m.month = 7;
    m.day = 3;
    m.title =
        "Reference " + std::to_string(options.screens) + " screens x " + std::to_string(options.points) + " points";
    m.points = options.points;
    for (int s = 0; s < options.screens; ++s) {
        const ScreenSetup& setup = kSetups[s];
        SourceScreen screen;
        const int markerCount = s == 0 ? 10 : 0;
        screen.parameters = ScreenParameters(setup, markerCount);
        const double start = setup.centre - setup.span / 2;
        for (int p = 0; p < options.points; ++p)
            screen.frequencies.push_back(Whole(start + setup.span * p / (options.points - 1)));
        const auto levels = TraceLevels(setup, options.points, rng);
        for (const auto& trace : levels) {
            SourceTrace t{"dBm", {}};
            t.levels.reserve(trace.size());
            for (double level : trace)
                t.levels.push_back(Fixed(level, 2));
            screen.traces.push_back(std::move(t));
        }
        if (markerCount > 0)
            screen.markers = Markers(levels, screen.frequencies, options.points);
        m.screens.push_back(std::move(screen));
    }
    return m;
}

std::string XmlText(const ReferenceMeasurement& m) {
    std::string out;
    out.reserve(static_cast<std::size_t>(m.points) * m.screens.size() * 5 * 48 + 65536);
    Line(out, {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"});
    Line(out, {"<AnalyserData Model=\"", m.model, "\" Year=\"", std::to_string(m.year), "\" Month=\"",
               std::to_string(m.month), "\" Day=\"", std::to_string(m.day), "\">"});
    Line(out, {"  <Parameter Id=\"TITLE\" Value=\"", m.title, "\"/>"});
    Line(out, {"  <Parameter Id=\"NBCTXT\" Value=\"", std::to_string(m.screens.size()), "\"/>"});
    Line(out, {"  <Parameter Id=\"TP\" Value=\"", std::to_string(m.points), "\"/>"});
    for (std::size_t s = 0; s < m.screens.size(); ++s) {
        const SourceScreen& screen = m.screens[s];
        Line(out, {"  <Context Nb=\"", std::to_string(s), "\">"});
        for (const SourceParameter& p : screen.parameters)
            Line(out, {"    <Parameter Id=\"", p.id, "\" Value=\"", p.value, "\"/>"});
        for (const SourceTrace& t : screen.traces) {
            Line(out, {"    <Trace>"});
            Line(out, {"      <Table Unit=\"", t.unit, "\">"});
            for (std::size_t p = 0; p < t.levels.size(); ++p)
                Line(out, {"        <Item Point=\"", std::to_string(p), "\" Lvl=\"", t.levels[p], "\"/>"});
            Line(out, {"      </Table>"});
            Line(out, {"    </Trace>"});
        }
        for (const SourceMarker& marker : screen.markers) {
            Line(out, {"    <Marker Nb=\"", std::to_string(marker.number), "\">"});
            for (const SourceParameter& p : marker.parameters)
                Line(out, {"      <Parameter Id=\"", p.id, "\" Value=\"", p.value, "\"/>"});
            Line(out, {"    </Marker>"});
        }
        Line(out, {"  </Context>"});
    }
    Line(out, {"</AnalyserData>"});
    return out;
}

std::string CsvText(const ReferenceMeasurement& m) {
    std::string out;
    out.reserve(static_cast<std::size_t>(m.points) * m.screens.size() * 5 * 32 + 65536);
    char day[8], month[8];
    std::snprintf(day, sizeof day, "%02d", m.day);
    std::snprintf(month, sizeof month, "%02d", m.month);
    Line(out, {"MODEL,", m.model});
    Line(out, {"DAY ", day, ",", std::to_string(m.year), ",", month});
    Line(out, {"TITLE,", m.title});
    Line(out, {"NBCTXT,", std::to_string(m.screens.size())});
    Line(out, {"TP,", std::to_string(m.points)});
    for (std::size_t s = 0; s < m.screens.size(); ++s) {
        const SourceScreen& screen = m.screens[s];
        Line(out, {"Context Nb,", std::to_string(s)});
        for (const SourceParameter& p : screen.parameters)
            Line(out, {p.id, ",", p.value});
        for (std::size_t t = 0; t < screen.traces.size(); ++t) {
            const SourceTrace& trace = screen.traces[t];
            Line(out, {"Trace Nb,", std::to_string(t)});
            Line(out, {"Point,Index,Frequency,", trace.unit});
            for (std::size_t p = 0; p < trace.levels.size(); ++p)
                Line(out, {"Point,", std::to_string(p), ",", screen.frequencies[p], ",", trace.levels[p]});
        }
        for (const SourceMarker& marker : screen.markers) {
            Line(out, {"Marker Nb,", std::to_string(marker.number)});
            for (const SourceParameter& p : marker.parameters)
                Line(out, {p.id, ",", p.value});
        }
    }
    return out;
}

} // namespace vantrel::bench
