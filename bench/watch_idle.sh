#!/usr/bin/env bash
# The whole vantrel-convert --watch while nothing arrives: a folder of FILES measurement files
# (default 10,000), each with a workbook newer than it, watched at the default interval. After the
# first looks (which find every file up to date), the processor time the process takes over
# SECONDS (default 60) is printed as a share of one core.
#
#   bench/watch_idle.sh [PROGRAM]     PROGRAM: default build/src/app/vantrel-convert
set -euo pipefail
program=$(realpath "${1:-build/src/app/vantrel-convert}")
files=${FILES:-10000}
seconds=${SECONDS_MEASURED:-60}
scratch=$(mktemp -d)
pid=
cleanup() {
    if [ -n "$pid" ]; then kill -INT "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
    rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -p "$scratch/share" "$scratch/out"
(
    cd "$scratch"
    for ((i = 0; i < files; i++)); do
        printf '<AnalyserData/>' >"share/sweep_$i.xml"
        : >"out/sweep_$i.xlsx"
    done
    # Converted earlier: every workbook is newer than its source.
    find share -type f -exec touch -d '1 hour ago' {} +
)
"$program" --watch "$scratch/share" -o "$scratch/out" >"$scratch/results.txt" 2>"$scratch/err.txt" &
pid=$!
ticks() { # user and system time of the watch so far, in clock ticks
    awk '{ print $14 + $15 }' "/proc/$pid/stat"
}
# Two looks an interval apart find every file complete and up to date; a few seconds more let the
# start settle.
sleep 8
before=$(ticks)
sleep "$seconds"
after=$(ticks)
hz=$(getconf CLK_TCK)
if [ -s "$scratch/results.txt" ]; then
    echo "watch_idle: the watch converted something:" >&2
    head "$scratch/results.txt" >&2
    exit 1
fi
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" -v n="$files" \
    'BEGIN { printf "%d files, %d s idle: %.2f s of processor time, %.3f %% of one core\n", n, s, t / hz, 100 * t / hz / s }'
