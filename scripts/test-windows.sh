#!/usr/bin/env bash
# Builds the Windows programs (scripts/build-windows.sh) and runs them under Wine:
#  1. the core's unit tests, the command line's tests and the window's Qt tests (offscreen),
#     through CTest's cross-compiling emulator (cmake/wine-run.sh), less the tests named below
#     with the reason each cannot run;
#  2. the examples, one of them under the name "Messung_äöü_測定.xml", and a CSV in Windows-1252,
#     converted by the Windows vantrel-convert.exe and by the Linux vantrel-convert: the
#     workbooks must be equal part by part, the cell that holds the source's path aside;
#  3. the desktop programs on an X display (Xvfb): vantrel.exe converting the names on its
#     command line in a window titled "Vantrel", vantrel-convert.exe waiting for a key in a
#     console of its own, and Log.txt in the user's date formats (tests/e2e/windows_desktop_test.sh);
#  4. a configure of the desktop window for Windows without Qt, which must stop with its message;
#  5. vantrel-convert.exe --watch end to end (scripts/test-windows-folders.sh).
#
#   scripts/test-windows.sh [ctest options...]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${VANTREL_JOBS:-$(nproc)}
scripts/build-windows.sh

# Tests that cannot run under Wine, by name, with the reason. They run in the Linux suite.
skipped=(
    "InteropTest.EveryPartValidatesAgainstTheSchemas|xmllint, a Linux program, validates the parts"
    "InteropTest.OpenpyxlReadsCellsChartsAndReferences|Linux's python3-openpyxl reads the workbooks"
    "InteropTest.ZipReadersGetEveryEntryBack|Linux's python3 zipfile and unzip read the packages"
    "ExampleReports.EveryExampleGetsItsBlocksAndLoadsInOpenpyxl|Linux's python3-openpyxl reads the workbooks"
    "WrittenBooks.ChartsReadBackAsConverted|Linux's python3-openpyxl reads the charts back"
)
# Not built for Windows at all (their CMakeLists say why): the end-to-end tests that start the
# built program from a POSIX shell (convert_examples, bad_input, disk_faults: steps 2 and 3 below
# run the .exe instead), the fuzz replays (libzip has no mingw build in Debian) and the benchmarks
# (no Google Benchmark for mingw here).
echo "test-windows: not run under Wine:"
exclude=""
for entry in "${skipped[@]}"; do
    name=${entry%%|*}
    echo "  $name: ${entry#*|}"
    exclude+="${exclude:+|}^${name//./\\.}\$"
done
# A test that hangs under Wine fails after five minutes instead of CTest's 25. Wine itself now
# and then faults while it starts a program (a test "fails" in a hundredth of a second, or prints
# "Unhandled page fault" with its results right): a failed test gets one more run, here only, and
# is named at the end, so that a fault that comes and goes in our own Windows code still shows.
# The Linux suite runs every test once.
ctest_log=$(mktemp)
ctest --test-dir build-windows --output-on-failure --parallel "$jobs" --timeout 300 --repeat until-pass:2 \
    -E "$exclude" "$@" | tee "$ctest_log"
retried=$(sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) .*\*\*\*(Failed|Exception|Timeout).*/\1/p' "$ctest_log" |
    sort -u)
rm -f "$ctest_log"
if [ -n "$retried" ]; then
    echo "test-windows: passed only on their second run under Wine:"
    printf '  %s\n' $retried
fi

# 2. The same workbooks from both builds.
cmake --preset linux >/dev/null
cmake --build build --parallel "$jobs" --target vantrel-convert >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/src" "$scratch/program"
cp examples/*.xml examples/*.csv "$scratch/src/"
cp examples/digital_iq_time.xml "$scratch/src/Messung_äöü_測定.xml"
cp tests/data/e2e/csv_windows1252_title.csv "$scratch/src/" # text in Windows-1252, not UTF-8
cp build-windows/src/app/vantrel-convert.exe "$scratch/program/"
convert_both() { # KIND: the sources ending in KIND, through both programs
    local kind=$1 linux=$scratch/linux-$1 windows=$scratch/windows-$1 files=() winfiles=() f
    mkdir -p "$linux" "$windows"
    for f in "$scratch"/src/*."$kind"; do
        files+=("$f")
        winfiles+=("Z:${f//\//\\}") # as a Windows user names it: drive letter, back slashes
    done
    build/src/app/vantrel-convert -y -o "$linux" "${files[@]}"
    # From its own folder, as a user unpacks it: no Data.ini beside it, the defaults apply.
    cmake/wine-run.sh "$scratch/program/vantrel-convert.exe" -y -o "Z:${windows//\//\\}" "${winfiles[@]}"
    python3 tests/tools/compare_workbooks.py "$linux" "$windows"
}
convert_both xml
convert_both csv
[ -f "$scratch/windows-xml/Messung_äöü_測定.xlsx" ] || { echo "test-windows: no Messung_äöü_測定.xlsx" >&2; exit 1; }
# The messages name the file exactly: its workbook is there now, so the run stops at it.
status=0
cmake/wine-run.sh "$scratch/program/vantrel-convert.exe" -n -o "Z:${scratch//\//\\}\\windows-xml" \
    "Z:${scratch//\//\\}\\src\\Messung_äöü_測定.xml" 2>"$scratch/stderr.txt" || status=$?
if [ "$status" -ne 3 ] || ! grep -q 'Messung_äöü_測定.xlsx already exists, not replaced' "$scratch/stderr.txt"; then
    echo "test-windows: the stop at an existing workbook (exit $status) does not name it:" >&2
    cat "$scratch/stderr.txt" >&2
    exit 1
fi
# 3. The desktop programs on a display of their own.
cmake --build build --parallel "$jobs" --target vantrel-gen-source >/dev/null
xvfb-run -a -s "-screen 0 1024x768x24" tests/e2e/windows_desktop_test.sh build-windows build

# 4. Without a Qt for Windows the desktop window's configure stops, with its message.
prefix=$(sed -n 's/^VANTREL_WINDOWS_PREFIX:[A-Z]*=//p' build-windows/CMakeCache.txt)
if VANTREL_WINDOWS_PREFIX="$prefix" VANTREL_WINDOWS_QT= cmake --preset windows-cross -B "$scratch/gui" \
    >"$scratch/gui.log" 2>&1 ||
    ! grep -q 'The desktop application needs Qt 6.4 or later' "$scratch/gui.log"; then
    echo "test-windows: the GUI configure did not stop at the missing Qt:" >&2
    cat "$scratch/gui.log" >&2
    exit 1
fi
# 5. A watched folder, its own script.
scripts/test-windows-folders.sh build-windows/src/app/vantrel-convert.exe
echo "test-windows: passed"
