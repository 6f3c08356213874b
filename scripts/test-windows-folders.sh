#!/usr/bin/env bash
# vantrel-convert.exe with folders under Wine, end to end, as a Windows user runs it:
#  0. a tree as input with -r -o: the workbooks in a mirrored tree, and two sources whose workbook
#     names differ only in capitals (one file on Windows) leave the first workbook in name order
#     (run.csv before Run.xml) and a skip;
# then --watch on a share:
#  1. files copied in slowly, in chunks, are converted once, after they are complete (a subfolder
#     with -r into the same subfolder of the output folder), a file that fails is reported and
#     the watch goes on, a changed source is converted again;
#  2. Ctrl-C ends it within a second, with exit status 130 and no "~$" file left;
#  3. a restart converts nothing again;
#  4. Ctrl-C amid a folder of files being converted ends it within a second too, leaving only
#     complete workbooks.
# Ctrl-C is sent as SIGINT to the Wine process, which Wine hands to the program as the console's
# Ctrl-C event (the program's own handler says "stopped by SIGINT"). SIGTERM is no stop there:
# Wine ends the process at once, as Windows has no such signal.
#
#   scripts/test-windows-folders.sh [vantrel-convert.exe]   default: build-windows/src/app/vantrel-convert.exe
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
exe=$(realpath "${1:-build-windows/src/app/vantrel-convert.exe}")
scratch=$(mktemp -d)
pid=
cleanup() {
    if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
    rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -p "$scratch/program" "$scratch/share" "$scratch/out" "$scratch/alone"
cp "$exe" "$scratch/program/vantrel-convert.exe"
win() { local path=${1//\//\\}; echo "Z:$path"; } # as a Windows user names it
share=$(win "$scratch/share")
out=$(win "$scratch/out")
fail() {
    echo "test-windows-folders: $*" >&2
    for f in "$scratch"/watch-*.txt; do echo "--- $(basename "$f")" >&2; cat "$f" >&2; done
    exit 1
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }

run=0
start_watch() { # the watch in the background, its output in watch-out-N.txt and watch-err-N.txt
    run=$((run + 1))
    "$root/cmake/wine-run.sh" "$scratch/program/vantrel-convert.exe" --watch "$share" -r -o "$out" -y "$@" \
        >"$scratch/watch-out-$run.txt" 2>"$scratch/watch-err-$run.txt" &
    pid=$!
    local i
    for ((i = 0; i < 300; i++)); do
        grep -q 'Ctrl-C stops' "$scratch/watch-err-$run.txt" && return 0
        sleep 0.1
    done
    fail "the watch did not start"
}
results() { # the result lines of this run (CR LF, as Windows programs write text), without their time
    local stamp='^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} '
    if tr -d '\r' <"$scratch/watch-out-$run.txt" | grep -Ev "$stamp" | grep -q .; then
        fail "a result line without its time"
    fi
    tr -d '\r' <"$scratch/watch-out-$run.txt" | sed -E "s/$stamp//"
}
await_results() { # COUNT: waits (60 s at most) until there are COUNT result lines
    local i
    for ((i = 0; i < 600; i++)); do
        [ "$(results | wc -l)" -ge "$1" ] && return 0
        sleep 0.1
    done
    fail "fewer than $1 results"
}
expect_results() { # the result lines, in order
    local expected
    expected=$(printf '%s\n' "$@")
    [ "$(results)" = "$expected" ] || fail "results: expected
$expected"
}
stop_watch() { # Ctrl-C, then the exit status must be 130 within a second
    local started status=0 took
    started=$(now_ms)
    kill -INT "$pid"
    wait "$pid" || status=$?
    took=$(($(now_ms) - started))
    pid=
    [ "$status" -eq 130 ] || fail "exit status $status after Ctrl-C"
    [ "$took" -lt 1000 ] || fail "Ctrl-C took $took ms to end the watch"
    tail -n 1 "$scratch/watch-err-$run.txt" | tr -d '\r' | grep -qx 'vantrel-convert: stopped by SIGINT' || fail "no stop message"
    if find "$scratch/out" -name '~$*' | grep -q .; then fail "a ~\$ file was left"; fi
    echo "test-windows-folders: Ctrl-C ended the watch in $took ms"
}
copy_slowly() { # EXAMPLE NAME: into share/NAME in 20 chunks, 60 ms apart
    local size i from to
    size=$(stat -c %s "examples/$1")
    : >"$scratch/share/$2"
    for ((i = 0; i < 20; i++)); do
        from=$((size * i / 20))
        to=$((size * (i + 1) / 20))
        dd if="examples/$1" iflag=skip_bytes,count_bytes skip=$from count=$((to - from)) status=none \
            >>"$scratch/share/$2"
        sleep 0.06
    done
}

# 0. A tree with -r -o.
mkdir -p "$scratch/tree/sub"
cp examples/spectrum_three_traces.xml "$scratch/tree/Run.xml"
cp examples/spectrum_three_traces.csv "$scratch/tree/run.csv"
cp examples/digital_iq_time.xml "$scratch/tree/sub/run.xml"
printf 'notes' >"$scratch/tree/notes.txt"
tree=$(win "$scratch/tree")
status=0
"$root/cmake/wine-run.sh" "$scratch/program/vantrel-convert.exe" -k -r -o "$out" "$tree" \
    >"$scratch/watch-out-tree.txt" 2>"$scratch/watch-err-tree.txt" || status=$?
[ "$status" -eq 3 ] || fail "the tree: exit status $status"
[ "$(tr -d '\r' <"$scratch/watch-err-tree.txt")" = "$(printf '%s\n' \
    "vantrel-convert: skipped $tree\\Run.xml: run.xlsx was written from $tree\\run.csv in this run" \
    "vantrel-convert: 2 converted, 0 failed, 1 skipped")" ] || fail "the tree's messages"
[ "$(cd "$scratch/out" && find . -type f | sort | tr '\n' ' ')" = "./run.xlsx ./sub/run.xlsx " ] ||
    fail "the tree's workbooks: $(cd "$scratch/out" && find . | sort | tr '\n' ' ')"
rm -rf "${scratch:?}/out/"*

# 1. Slow copies, a subfolder, a failure, a change.
start_watch --interval 1
copy_slowly spectrum_three_traces.xml slow.xml
printf '<Other/>' >"$scratch/share/bad.xml"
mkdir -p "$scratch/share/day2"
cp examples/spectrum_three_traces.csv "$scratch/share/day2/slow.csv"
await_results 3
[ "$(results | sort)" = "$(printf '%s\n' "converted $share\\day2\\slow.csv -> $out\\day2\\slow.xlsx" \
    "converted $share\\slow.xml -> $out\\slow.xlsx" "failed $share\\bad.xml: Not Orvex Data." | sort)" ] ||
    fail "the first three results"
cp examples/two_screens_harmonics_and_burst.xml "$scratch/share/slow.xml"
await_results 4
[ "$(results | tail -n 1)" = "converted $share\\slow.xml -> $out\\slow.xlsx" ] || fail "the changed source"
sleep 2.5
[ "$(results | wc -l)" -eq 4 ] || fail "a file was converted again without a change"
# 2. Ctrl-C while idle.
stop_watch
# The workbook is the one a conversion on its own writes.
"$root/cmake/wine-run.sh" "$scratch/program/vantrel-convert.exe" -y -o "$(win "$scratch/alone")" "$share\\slow.xml"
cmp -s "$scratch/out/slow.xlsx" "$scratch/alone/slow.xlsx" || fail "the watched workbook differs from one converted alone"

# 3. A restart: nothing is converted again; the failed file, which has no workbook, is tried once more.
before=$(stat -c %y "$scratch/out/slow.xlsx" "$scratch/out/day2/slow.xlsx")
start_watch --interval 1
sleep 3.5
expect_results "failed $share\\bad.xml: Not Orvex Data."
[ "$(stat -c %y "$scratch/out/slow.xlsx" "$scratch/out/day2/slow.xlsx")" = "$before" ] || fail "a workbook was redone"
stop_watch

# 4. Ctrl-C amid a folder of files.
rm -rf "${scratch:?}/share/"* "${scratch:?}/out/"* "${scratch:?}/alone/"*
sources=()
for ((i = 100; i < 160; i++)); do
    cp examples/spectrum_three_traces.xml "$scratch/share/m$i.xml"
    sources+=("$share\\m$i.xml")
done
"$root/cmake/wine-run.sh" "$scratch/program/vantrel-convert.exe" -j 4 -o "$(win "$scratch/alone")" "${sources[@]}"
start_watch --interval 0.2 -j 2
await_results 1
stop_watch
converted=$(find "$scratch/out" -name '*.xlsx' | wc -l)
[ "$converted" -lt 60 ] || fail "the Ctrl-C came after the last file"
for book in "$scratch"/out/*.xlsx; do
    cmp -s "$book" "$scratch/alone/$(basename "$book")" || fail "$(basename "$book") is not complete"
done
echo "test-windows-folders: passed ($converted of 60 files converted before the Ctrl-C)"
