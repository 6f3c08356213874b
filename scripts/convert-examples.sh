#!/usr/bin/env bash
# Installs what is missing, builds vantrel-convert and converts every example into out/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel --target vantrel-convert
mkdir -p out
shopt -s nullglob
sources=(examples/*.xml examples/*.csv)
build/src/app/vantrel-convert --output-dir out --overwrite "${sources[@]}"
echo "Converted ${#sources[@]} examples; the workbooks are in out/:"
ls -1 out/*.xlsx
