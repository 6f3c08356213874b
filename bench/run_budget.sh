#!/usr/bin/env bash
# Converts the worst sources of bench/budget/make_hostile.py, one run each, and prints a Markdown
# table of what each did and what it took: every one must convert or fail within the budget of
# one file, 10 s and 512 MiB.
#
#   bench/run_budget.sh [--no-build] [NAME...]
#
# Environment: BUILD_DIR (default build-perf), BUILD_TYPE (default RelWithDebInfo), CONVERT (the
# vantrel-convert to measure, default the one of BUILD_DIR), MAX_SECONDS (default 10), MAX_MIB
# (default 512). The time is the wall time and the memory the peak resident set, both from
# /usr/bin/time -v. Exits 1 when a source takes more than the budget.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-perf}
build_type=${BUILD_TYPE:-RelWithDebInfo}
max_seconds=${MAX_SECONDS:-10}
max_mib=${MAX_MIB:-512}
do_build=1
names=()
for arg in "$@"; do
    case $arg in
    --no-build) do_build=0 ;;
    -h | --help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "unknown option $arg" >&2; exit 2 ;;
    *) names+=("$arg") ;;
    esac
done

log() { echo "== $*" >&2; }

[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (Debian package time)" >&2; exit 1; }
if [ -z "${CONVERT:-}" ] && [ $do_build = 1 ]; then
    log "building ($build_type) in $build"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" -DVANTREL_BUILD_GUI=OFF \
        -DVANTREL_BUILD_TESTS=OFF -DVANTREL_BUILD_BENCH=ON >/dev/null
    cmake --build "$build" --parallel 6 --target vantrel-convert >&2
fi
convert=${CONVERT:-$build/src/app/vantrel-convert}
[ -x "$convert" ] || { echo "missing $convert: build first" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-budget.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in" "$work/out"
log "writing the sources into $work/in"
python3 "$root/bench/budget/make_hostile.py" "$work/in" "${names[@]}"

echo "### Worst sources: each converts or fails within $max_seconds s and $max_mib MiB"
echo
echo "$(lscpu 2>/dev/null | sed -n 's/^Model name: *//p' | head -1), $(nproc) cores; $build_type;" \
    "one run each, wall time and peak RSS from /usr/bin/time -v."
echo
echo "| source | bytes | exit | outcome | time (s) | peak RSS (MiB) | within budget |"
echo "|---|---:|---:|---|---:|---:|---|"
over=0
for source in "$work/in"/*; do
    name=$(basename "$source")
    log "$name"
    rm -rf "$work/out" && mkdir "$work/out"
    status=0
    # A stop between files would wait for the file under way: the kill after the grace ends it.
    /usr/bin/time -v -o "$work/time.txt" timeout -k 5 $((max_seconds * 6)) \
        "$convert" -y -o "$work/out" "$source" >/dev/null 2>"$work/err.txt" || status=$?
    seconds=$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0;
        for (i = 1; i <= n; ++i) s = s * 60 + t[i]; printf "%.2f", s }' "$work/time.txt")
    mib=$(awk -F': ' '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }' "$work/time.txt")
    # The failure message's detail and cause, without the heading and the source's folder.
    outcome=$(sed -e '1,3d' -e "s|$work/in/||g" "$work/err.txt" | tr '\n' ' ' | cut -c1-90 |
        sed -e 's/|/\\|/g' -e 's/^ *//' -e 's/ *$//')
    [ $status = 0 ] && outcome="converted"
    if [ $status = 124 ] || [ $status = 137 ]; then
        outcome="still running after $((max_seconds * 6)) s: stopped"
        mib="n/a" # the program's own peak is lost with it
    fi
    within=yes
    if awk -v s="$seconds" -v m="$mib" -v ms="$max_seconds" -v mm="$max_mib" 'BEGIN { exit !(s > ms || m + 0 > mm) }'
    then
        within=NO
        over=1
    fi
    echo "| $name | $(stat -c %s "$source") | $status | $outcome | $seconds | $mib | $within |"
done
exit $over
