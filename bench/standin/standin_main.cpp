// vantrel-standin SOURCE OUT.xlsx: one conversion with the stand-in report (see
// standin_conversion.h), for whole-process timing and profiling.

#include "standin_conversion.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: vantrel-standin SOURCE OUT.xlsx\n", stderr);
        return 2;
    }
    try {
        vantrel::bench::StandInConversion(argv[1], argv[2]);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vantrel-standin: %s\n", e.what());
        return 1;
    }
}
