#pragma once

#include "reader/source_builder.h"

#include <initializer_list>
#include <string>

namespace vantrel::testing {

// A spectrum screen the reader and the report stages accept.
inline SourceBuilder::Params SpectrumScreen() {
    return {{"CF", "1000000"},  {"SP", "2000000"},   {"FA", "0"},        {"FB", "2000000"}, {"FOON", "OFF"},
            {"SW", "0.01"},     {"RB", "1000"},      {"VB", "1000"},     {"RL", "0"},       {"ROON", "OFF"},
            {"ATDUALCH", "10"}, {"OHMDUALCH", "50"}, {"DGT_EXE", "OFF"}, {"AUNITS", "dBm"}, {"DD", "10"},
            {"VS", "LOG"},      {"HS", "LIN"},       {"MKRNBON", "0"}};
}

// One spectrum screen per entry, holding that many traces of three points.
inline SourceBuilder SpectrumSource(std::initializer_list<int> tracesPerScreen) {
    SourceBuilder source;
    source.General("TITLE", "pipeline").General("NBCTXT", std::to_string(tracesPerScreen.size())).General("TP", "3");
    for (const int traces : tracesPerScreen) {
        source.Screen(SpectrumScreen());
        for (int t = 0; t < traces; ++t) {
            source.Trace("dBm", {"-10", "-20", "-30"});
        }
    }
    return source;
}

} // namespace vantrel::testing
