#pragma once

// A report harness with the reader's per-file records, and the screens the block tests use.

#include "reader/source_builder.h"
#include "support/report_harness.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel::testing {

using Params = SourceBuilder::Params;

// base with each of changes replacing the parameter of the same name (or added).
inline Params With(Params base, const Params& changes) {
    for (const auto& [id, value] : changes) {
        auto it = std::find_if(base.begin(), base.end(), [&name = id](const auto& p) { return p.first == name; });
        if (it != base.end())
            it->second = value;
        else
            base.emplace_back(id, value);
    }
    return base;
}

// A swept spectrum screen, logarithmic levels in dBm, offsets on.
inline Params SweptSpectrum() {
    return {{"CF", "2442000000"}, {"SP", "40000000"}, {"FA", "2422000000"}, {"FB", "2462000000"}, {"FOON", "ON"},
            {"FO", "1500"},       {"SW", "20000"},    {"RB", "300000"},     {"VB", "100000"},     {"RL", "-10"},
            {"ROON", "ON"},       {"RO", "2.5"},      {"ATDUALCH", "10"},   {"OHMDUALCH", "50"},  {"DGT_EXE", "OFF"},
            {"AUNITS", "dBm"},    {"DD", "10"},       {"VS", "LOG"},        {"HS", "LIN"}};
}

// A zero-span spectrum screen at 900 MHz, 20 ms sweep.
inline Params ZeroSpan() {
    return With(SweptSpectrum(), {{"CF", "900000000"},
                                  {"SP", "0"},
                                  {"FA", "900000000"},
                                  {"FB", "900000000"},
                                  {"FOON", "OFF"},
                                  {"RB", "1000000"},
                                  {"VB", "1000000"},
                                  {"RL", "0"},
                                  {"ROON", "OFF"},
                                  {"ATDUALCH", "0"}});
}

// A spectrum screen with linear levels in volts.
inline Params LinearVolts() {
    return With(SweptSpectrum(), {{"AUNITS", "Volts"}, {"RL", "0.5"}, {"VS", "LIN"}, {"FOON", "OFF"}, {"ROON", "OFF"}});
}

// A digital IQ-Time screen: times in microseconds, 50 mV per division.
inline Params DigitalIqTime() {
    return {{"CF", "1000000000"},
            {"SP", "10000000"},
            {"FA", "995000000"},
            {"FB", "1005000000"},
            {"SW", "100"},
            {"RL", "-5"},
            {"ATDUALCH", "20"},
            {"OHMDUALCH", "50"},
            {"DGT_EXE", "ON"},
            {"DGT_MEASFUNCTION", "IQ-Time"},
            {"DGT_HORIZPOSITION", "0"},
            {"DGT_STOPTIME", "100"},
            {"DGT_HORIZSCALE", "10"},
            {"DGT_CAPTTIME", "100"},
            {"DGT_CAPTBW", "10000000"},
            {"DGT_VERTSCALE_IQ", "0.05"},
            {"AUNITS", "dBm"},
            {"VS", "LIN"},
            {"HS", "LIN"}};
}

// A digital PartialFFT screen (frequency X axis), 10 dB per division.
inline Params PartialFft() {
    return With(DigitalIqTime(), {{"DGT_MEASFUNCTION", "PartialFFT"},
                                  {"FA", "997500000"},
                                  {"FB", "1002500000"},
                                  {"DGT_STOPTIME", "2000"},
                                  {"DGT_CAPTBW", "5000000"},
                                  {"DGT_VERTSCALE_PARTFFT", "10"},
                                  {"VS", "LOG"}});
}

struct ScreenHarness : ReportHarness {
    using ReportHarness::ReportHarness;

    // Loads an XML source with these screens and `points` points per trace.
    void LoadScreens(const std::vector<Params>& screens, int points = 11) {
        SourceBuilder b;
        b.General("NBCTXT", std::to_string(screens.size())).General("TP", std::to_string(points));
        for (const Params& p : screens)
            b.Screen(p);
        LoadSource(b);
    }
    void LoadSource(const SourceBuilder& b) {
        ASSERT_EQ(Load("source.xml", b.Xml()), 0);
        ASSERT_EQ(reader.ReadGeneralInfo(info, counts), 0) << reader.ErrorDetail();
    }
    // The reading steps of screen s that precede its configuration block, and its new record.
    ScreenConfig& ReadScreen(int s) {
        EXPECT_EQ(reader.ReadScreenConfig(s, config), 0);
        screens[s] = StartScreenRecord(config);
        return config;
    }

    GeneralInfo info;
    FileCounts counts;
    ScreenConfig config;
    TraceData data;
};

} // namespace vantrel::testing
