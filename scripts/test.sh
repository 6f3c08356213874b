#!/usr/bin/env bash
# Installs what is missing, builds everything into build/, runs every test, then checks the
# sources' formatting and, on the changed files, clang-tidy (scripts/check-style.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset linux
cmake --build build --parallel
status=0
ctest --test-dir build --output-on-failure --parallel "$(nproc)" "$@" || status=$?
scripts/check-style.sh build || status=1
exit $status
