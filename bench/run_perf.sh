#!/usr/bin/env bash
# Measures one conversion of the reference source against the floor, and prints Markdown
# tables for the README's performance section.
#
#   bench/run_perf.sh [--no-build] [--skip-scaling] [--skip-batch] [--callgrind]
#
# Environment: BUILD_DIR (default build-perf), BUILD_TYPE (default RelWithDebInfo), RUNS
# (hyperfine runs per command, default 20), BATCH_FILES (default 200), BATCH_RUNS (default 3),
# COMPARE (another vantrel-convert, for example one built from an earlier commit: it is measured
# in the same run, on the same inputs, as "compared", and in PAIRS runs of the two in turn,
# default 100, so a change is judged side by side).
#
# Steps: builds the programs, writes the reference inputs (1, 2, 3 screens x 101, 501, 1001
# points, XML and CSV) into a temporary directory, then times with hyperfine (median of RUNS
# whole-process runs) and takes the peak memory from /usr/bin/time -v:
#   - vantrel-floor: parse, format, deflate (bench/floor), the least a conversion costs;
#   - vantrel-convert: the real conversion, its ratio to the floor, and the throughput of a
#     batch with -j 1 and -j 4.
# With --callgrind it also counts the instructions of each program on the reference input
# (valgrind): counts do not depend on a busy machine, so their ratio is the stable one.
# Tables go to standard output, progress to standard error.
#
# RelWithDebInfo is the project's default build type (-O2 -g -DNDEBUG): the figures describe
# the binaries people build, and the debug information, which does not change the code, lets
# callgrind and perf attribute the costs of the same binaries.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-perf}
build_type=${BUILD_TYPE:-RelWithDebInfo}
runs=${RUNS:-20}
batch_files=${BATCH_FILES:-200}
batch_runs=${BATCH_RUNS:-3}
do_build=1 do_scaling=1 do_batch=1 do_callgrind=0
for arg in "$@"; do
    case $arg in
    --no-build) do_build=0 ;;
    --skip-scaling) do_scaling=0 ;;
    --skip-batch) do_batch=0 ;;
    --callgrind) do_callgrind=1 ;;
    -h | --help) sed -n '2,25p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown option $arg" >&2; exit 2 ;;
    esac
done

log() { echo "== $*" >&2; }

python=/usr/bin/python3
[ -x "$python" ] || python=python3
have_hyperfine=1
if ! command -v hyperfine >/dev/null; then
    have_hyperfine=0
    log "hyperfine is not installed (Debian package hyperfine): times are left out"
fi
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (Debian package time)" >&2; exit 1; }

if [ $do_build = 1 ]; then
    log "building ($build_type) in $build"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" -DVANTREL_BUILD_GUI=OFF \
        -DVANTREL_BUILD_TESTS=OFF -DVANTREL_BUILD_BENCH=ON >/dev/null
    cmake --build "$build" --parallel 6 --target vantrel-gen-source vantrel-floor vantrel-convert >&2
fi
gen=$build/bench/generator/vantrel-gen-source
floor=$build/bench/floor/vantrel-floor
convert=$build/src/app/vantrel-convert
for program in "$gen" "$floor"; do
    [ -x "$program" ] || { echo "missing $program: build first" >&2; exit 1; }
done
have_convert=0
[ -x "$convert" ] && have_convert=1
compare=${COMPARE:-}
[ -z "$compare" ] || [ -x "$compare" ] || { echo "COMPARE=$compare is not a program" >&2; exit 1; }
[ $have_convert = 1 ] || log "vantrel-convert is not built yet: its rows are left out"

work=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-perf.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in" "$work/out" "$work/out-compared"
log "reference inputs in $work/in"
for screens in 1 2 3; do
    for points in 101 501 1001; do
        "$gen" --screens $screens --points $points "$work/in/ref_${screens}s_${points}p"
    done
done
reference=$work/in/ref_3s_1001p

# The command line of one program on one source into the array cmd, its output in $work/out.
set_command() { # program source
    case $1 in
    floor) cmd=("$floor" "$2" "$work/out/floor.bin") ;;
    convert) cmd=("$convert" "$2" -o "$work/out" --overwrite) ;;
    compared) cmd=("$compare" "$2" -o "$work/out-compared" --overwrite) ;;
    esac
}

# The size in bytes of what the last command of a program on a source wrote.
output_bytes() { # program source
    local base
    base=$(basename "$2")
    base=${base%%.*}
    case $1 in
    floor) stat -c %s "$work/out/floor.bin" ;;
    convert) stat -c %s "$work/out/$base.xlsx" ;;
    compared) stat -c %s "$work/out-compared/$base.xlsx" ;;
    esac
}

# One command line for hyperfine, which splits it as a shell would.
quoted() { # words...
    printf '%q ' "$@"
}

# Median and minimum wall time in milliseconds of a command over $runs runs, or "n/a n/a".
times_ms() { # command...
    if [ $have_hyperfine = 0 ]; then
        echo "n/a n/a"
        return
    fi
    local json=$work/hyperfine.json
    hyperfine -N --warmup 3 --runs "$runs" --export-json "$json" "$(quoted "$@")" >/dev/null 2>&1 ||
        { echo "failed failed"; return; }
    "$python" -c 'import json,sys
r = json.load(open(sys.argv[1]))["results"][0]
print("%.1f %.1f" % (r["median"] * 1000, r["min"] * 1000))' "$json"
}

# "median (min)" in milliseconds: on a busy machine the minimum moves less with the load.
median_min_ms() { # command...
    local ms min
    read -r ms min <<<"$(times_ms "$@")"
    echo "$ms ($min)"
}

# Peak resident memory in MiB of one run.
peak_mib() { # command...
    local report=$work/time.txt
    /usr/bin/time -v "$@" 2>"$report" >/dev/null || { echo "failed"; return; }
    awk -F: '/Maximum resident set size/ { printf "%.1f\n", $2 / 1024 }' "$report"
}

ratio() { # a b
    "$python" -c 'import sys
try: print("%.2f" % (float(sys.argv[1]) / float(sys.argv[2])))
except ValueError: print("n/a")' "$1" "$2"
}

programs="floor"
[ $have_convert = 1 ] && programs="$programs convert"
[ -n "$compare" ] && programs="$programs compared"
label() {
    case $1 in
    floor) echo "floor (parse, to_chars, deflate 1)" ;;
    convert) echo "vantrel-convert" ;;
    compared) echo "vantrel-convert (compared)" ;;
    esac
}

echo "### Reference input: 3 screens x 5 traces x 1001 points"
echo
echo "$(lscpu 2>/dev/null | sed -n 's/^Model name: *//p' | head -1), $(nproc) cores; $(g++ --version | head -1);" \
    "$build_type; median of $runs runs (hyperfine), peak RSS from /usr/bin/time -v."
echo "XML $(stat -c %s "$reference.xml") bytes, CSV $(stat -c %s "$reference.csv") bytes."
echo
echo "| program | form | median (ms) | min (ms) | peak RSS (MiB) | median / floor | output (bytes) |"
echo "|---|---|---:|---:|---:|---:|---:|"
for form in xml csv; do
    floor_ms=""
    for program in $programs; do
        log "$program on the $form reference"
        set_command "$program" "$reference.$form"
        read -r ms min <<<"$(times_ms "${cmd[@]}")"
        mib=$(peak_mib "${cmd[@]}")
        [ "$program" = floor ] && floor_ms=$ms
        echo "| $(label "$program") | $form | $ms | $min | $mib | $(ratio "$ms" "$floor_ms") |" \
            "$(output_bytes "$program" "$reference.$form") |"
    done
done
echo

if [ -n "$compare" ] && [ $have_convert = 1 ]; then
    # On a busy machine the load drifts between the blocks of runs hyperfine makes of each program;
    # runs of the two taken in turn, the order swapped every pair, meet the same load.
    pairs=${PAIRS:-100}
    echo "### Side by side: vantrel-convert against the compared one ($pairs pairs, taken in turn)"
    echo
    echo "| form | median (ms) | compared (ms) | median of the differences (ms) | faster in | output / compared |"
    echo "|---|---:|---:|---:|---:|---:|"
    for form in xml csv; do
        log "side by side on the $form reference"
        "$python" - "$pairs" "$reference.$form" "$work/out" "$work/out-compared" "$convert" "$compare" <<'EOF'
import os, statistics, subprocess, sys, time
pairs, source, out, out_compared = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
programs = [(sys.argv[5], out, []), (sys.argv[6], out_compared, [])]
for i in range(pairs):
    for program, directory, times in programs if i % 2 == 0 else programs[::-1]:
        start = time.perf_counter()
        subprocess.run([program, source, "-o", directory, "--overwrite"], check=True)
        times.append(time.perf_counter() - start)
new, old = programs[0][2], programs[1][2]
differences = [a - b for a, b in zip(new, old)]
book = os.path.basename(source).split(".")[0] + ".xlsx"
size = os.path.getsize(os.path.join(out, book)) / os.path.getsize(os.path.join(out_compared, book))
print("| %s | %.1f | %.1f | %+.2f | %d of %d | %.3f |" % (
    os.path.splitext(source)[1][1:], statistics.median(new) * 1e3, statistics.median(old) * 1e3,
    statistics.median(differences) * 1e3, sum(d < 0 for d in differences), pairs, size))
EOF
    done
    echo
fi

if [ $do_callgrind = 1 ]; then
    if ! command -v valgrind >/dev/null; then
        log "instruction counts skipped: valgrind is not installed"
    else
        echo "### Instructions (callgrind, whole process)"
        echo
        echo "| program | form | instructions (M) | / floor |"
        echo "|---|---|---:|---:|"
        for form in xml csv; do
            floor_ir=""
            for program in $programs; do
                log "callgrind: $program on the $form reference"
                out=$work/callgrind.out
                set_command "$program" "$reference.$form"
                valgrind --tool=callgrind --callgrind-out-file="$out" "${cmd[@]}" >/dev/null 2>&1 ||
                    { echo "| $(label "$program") | $form | failed | |"; continue; }
                ir=$(awk '/^summary:/ { printf "%.1f", $2 / 1e6 }' "$out")
                [ "$program" = floor ] && floor_ir=$ir
                echo "| $(label "$program") | $form | $ir | $(ratio "$ir" "$floor_ir") |"
            done
        done
        echo
    fi
fi

if [ $do_scaling = 1 ]; then
    echo "### Scaling (XML; median and, in parentheses, minimum time in ms)"
    echo
    header="| screens | points | numbers |"
    rule="|---:|---:|---:|"
    for program in $programs; do
        header="$header $(label "$program") |"
        rule="$rule---:|"
    done
    echo "$header"
    echo "$rule"
    for screens in 1 2 3; do
        for points in 101 501 1001; do
            row="| $screens | $points | $((screens * points * 12)) |"
            for program in $programs; do
                log "$program on $screens screens x $points points"
                set_command "$program" "$work/in/ref_${screens}s_${points}p.xml"
                row="$row $(median_min_ms "${cmd[@]}") |"
            done
            echo "$row"
        done
    done
    echo
fi

if [ $do_batch = 1 ]; then
    if [ $have_convert = 0 ]; then
        log "batch throughput skipped: no vantrel-convert"
    elif [ $have_hyperfine = 0 ]; then
        log "batch throughput skipped: no hyperfine"
    else
        mkdir -p "$work/batch" "$work/batch-out"
        for i in $(seq -w 1 "$batch_files"); do
            cp "$reference.xml" "$work/batch/file_$i.xml"
        done
        echo "### Batch: $batch_files reference XML files ($(nproc) cores; median of $batch_runs runs)"
        echo
        echo "| jobs | time (s) | files/s | speed-up |"
        echo "|---:|---:|---:|---:|"
        base=""
        for jobs in 1 4; do
            log "batch with -j $jobs"
            json=$work/batch.json
            hyperfine -N --runs "$batch_runs" --export-json "$json" \
                "$(quoted "$convert" "$work"/batch/*.xml -o "$work/batch-out" --overwrite -j "$jobs")" >/dev/null 2>&1 ||
                { echo "| $jobs | failed | | |"; continue; }
            s=$("$python" -c 'import json,sys; print("%.2f" % json.load(open(sys.argv[1]))["results"][0]["median"])' "$json")
            [ -z "$base" ] && base=$s
            echo "| $jobs | $s | $("$python" -c "print('%.1f' % ($batch_files / $s))") | $(ratio "$base" "$s") |"
        done
        echo
    fi
fi
