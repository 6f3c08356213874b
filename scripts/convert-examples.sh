#!/usr/bin/env bash
# Installs what is missing, builds vantrel-convert and converts every example into out/.
# The XML and CSV forms of an example share their workbook name, so the CSV ones go to out/csv/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel --target vantrel-convert
shopt -s nullglob
converted=0
for kind in xml csv; do
    sources=(examples/*."$kind")
    [ ${#sources[@]} -gt 0 ] || continue
    dir=out
    [ "$kind" = csv ] && dir=out/csv
    mkdir -p "$dir"
    build/src/app/vantrel-convert --output-dir "$dir" --overwrite "${sources[@]}"
    converted=$((converted + ${#sources[@]}))
done
echo "Converted $converted examples; the workbooks are in out/ (those of the CSV examples in out/csv/):"
ls -1 out/*.xlsx out/csv/*.xlsx 2>/dev/null || true
