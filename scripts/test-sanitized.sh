#!/usr/bin/env bash
# Builds the core, the command-line converter and the tests with clang under AddressSanitizer
# and UndefinedBehaviorSanitizer into build-sanitize/ and runs every test there. The desktop
# window and the benchmarks are left out to keep this step to a few minutes: the window is a
# thin layer over the core, mostly Qt's own code, which is not built with the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --sanitize
CC=clang CXX=clang++ cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVANTREL_WERROR=ON -DVANTREL_SANITIZE=ON -DVANTREL_BUILD_GUI=OFF -DVANTREL_BUILD_BENCH=OFF
cmake --build build-sanitize --parallel
# A report stops the test with its stack; leaks are reported at each program's exit.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:check_initialization_order=1:strict_init_order=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir build-sanitize --output-on-failure --parallel "$(nproc)" "$@"
