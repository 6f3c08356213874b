#!/usr/bin/env bash
# The Windows programs as a desktop user meets them, under Wine on an X display (scripts/test-windows.sh
# runs this under xvfb-run):
#  1. vantrel.exe, from a folder laid out as the release (its DLLs and plug-ins beside it), with
#     example names on its command line, relative ones and an absolute one: a window titled
#     "Vantrel" appears, the files are converted, Alt+F4 ends the program with status 0, and the
#     workbooks equal those of the Linux vantrel-convert part by part;
#  2. vantrel-convert.exe in a console of its own (as Explorer starts it for a drop or a double
#     click) waits for a key after it said something, with or without files; started by a command
#     prompt that shares its console, it does not wait;
#  3. Log.txt dated in the user's own formats, for a German and a Japanese user.
# With --screenshot FILE it also pictures the main window during a run, in a Wine desktop that
# draws Windows' title bar (needs imagemagick).
#
#   tests/e2e/windows_desktop_test.sh WINDOWS_BUILD LINUX_BUILD [--screenshot FILE]
#
# It runs in a Wine prefix of its own, ~/.cache/vantrel/wine-desktop (VANTREL_WINE_DESKTOP), one run
# at a time: the window system of a prefix belongs to the display that first used it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
windows_build=$(realpath "$1")
linux_build=$(realpath "$2")
screenshot=
[ "${3:-}" = --screenshot ] && screenshot=$(realpath -m "$4")
[ -n "${DISPLAY:-}" ] || { echo "windows-desktop: needs an X display (xvfb-run)" >&2; exit 1; }
wine_run=$root/cmake/wine-run.sh
wineserver=$(command -v wineserver64 || command -v wineserver || echo /usr/lib/wine/wineserver64)
export WINEPREFIX=${VANTREL_WINE_DESKTOP:-${XDG_CACHE_HOME:-$HOME/.cache}/vantrel/wine-desktop}
mkdir -p "$(dirname "$WINEPREFIX")"
# (A lock of its own: cmake/wine-run.sh takes "$WINEPREFIX.lock" while it makes the prefix.)
exec 7>"$WINEPREFIX.test-lock"
flock 7

fail() {
    echo "windows-desktop: $*" >&2
    exit 1
}
# windows PATH: the Windows name of a Linux path (Wine's Z: drive).
windows() { local p=${1//\//\\}; echo "Z:$p"; }

# Fonts that look like Windows': a sans-serif face for the user-interface fonts (Qt's default font
# came out as a serif one), and Wine's Marlett, which draws the title bar's buttons.
# The prefix is made, and set, away from the display: there Wine's desktop process would stay, and
# the wait for the prefix's processes to end would never end.
fonts_mark=$WINEPREFIX/.vantrel-desktop-fonts
if [ ! -f "$fonts_mark" ]; then
    reg=$(mktemp --suffix=.reg)
    {
        printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
        for face in "Tahoma" "Segoe UI" "MS Shell Dlg" "MS Shell Dlg 2" "Microsoft Sans Serif"; do
            printf '"%s"="Liberation Sans"\r\n' "$face"
        done
    } >"$reg"
    env -u DISPLAY "$wine_run" regedit /S "$(windows "$reg")"
    rm -f "$reg"
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
    : >"$fonts_mark"
fi

work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    # What a failed step left running in the prefix (a console's program survives its starter);
    # the prefix is this test's alone while it holds the lock.
    "$wineserver" -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The release folder of the window: vantrel.exe with what Qt's deployment put beside it.
program=$work/program
mkdir -p "$program" "$work/src" "$work/out" "$work/linux"
app=$windows_build/src/app
cp "$app"/vantrel.exe "$app"/vantrel-convert.exe "$app"/*.dll "$program/"
cp -r "$app/platforms" "$app/styles" "$program/"
# settings LOG [DIR]: Data.ini of the defaults, saving into DIR (a Windows name; out\ by default)
# without asking, with the log on or off.
settings() {
    python3 - "$root/data/Data.ini" "${2:-$(windows "$work/out")}" "$1" "$program/Data.ini" <<'PY'
import sys
lines = open(sys.argv[1], "rb").read().split(b"\r\n")
lines[0] = sys.argv[2].encode()
lines[15] = b" 1 " if sys.argv[3] == "on" else b" 0 "
open(sys.argv[4], "wb").write(b"\r\n".join(lines))
PY
}
cp "$root"/examples/*.xml "$work/src/"

. "$root/tests/e2e/wait_helpers.sh"
logged_separator() { grep -q -- '-----' "$program/Log.txt" 2>/dev/null; }

# 1. The window, with names as a shortcut or a script passes them and one as Explorer does.
settings on
names=(spectrum_three_traces.xml two_screens_harmonics_and_burst.xml "$(windows "$work/src/digital_iq_time.xml")")
(cd "$work/src" && exec "$wine_run" "$program/vantrel.exe" "${names[@]}") >"$work/window.log" 2>&1 &
window_pid=$!
pids+=("$window_pid")
window=
find_window() { window=$(xdotool search --name '^Vantrel$' 2>/dev/null | head -n 1) && [ -n "$window" ]; }
wait_for 120 find_window || fail "no window titled \"Vantrel\" appeared"
wait_for 120 logged_separator || fail "the window's run did not end: $(cat "$program/Log.txt" 2>/dev/null)"
for name in "${names[@]}"; do
    name=${name##*\\}
    [ -f "$work/out/${name%.xml}.xlsx" ] || fail "the window did not convert $name: $(ls "$work/out")"
done
xdotool key --window "$window" alt+F4 2>/dev/null
wait_for 30 ended "$window_pid" || fail "Alt+F4 did not end the window's program"
status=0
wait "$window_pid" || status=$?
[ "$status" -eq 0 ] || fail "the window's program ended with status $status: $(cat "$work/window.log")"
# The source's path is written into the workbook as given: the Linux program gets the same names.
(cd "$work/src" && "$linux_build/src/app/vantrel-convert" -y -o "$work/linux" "${names[@]:0:2}" "$work/src/${names[2]##*\\}")
python3 "$root/tests/tools/compare_workbooks.py" "$work/linux" "$work/out"
echo "windows-desktop: the window converted relative and absolute names; workbooks equal to Linux's"

# 2. A console of its own waits for a key once the program has said something; started from a
# prompt, which shares the console, it does not.
settings off
# console_run WAITS ARGUMENTS...: runs vantrel-convert.exe under wineconsole (a console window of its
# own); WAITS yes: it must still be there after 3 s and end at a key, no: it must end by itself.
console_run() {
    local waits=$1
    shift
    (cd "$work/src" && exec "$wine_run" wineconsole "$@") >/dev/null 2>&1 &
    console_pid=$!
    pids+=("$console_pid")
    if [ "$waits" = yes ]; then
        sleep 3
        ended "$console_pid" && fail "a console of its own closed without waiting: $*"
        wait_for 20 press_key_and_see_it_end || fail "a key did not close the console: $*"
    else
        wait_for 60 ended "$console_pid" || fail "the program waited on a console it shares: $*"
    fi
    wait "$console_pid" 2>/dev/null || true
}
# The key goes to the window that has the focus: the console's.
press_key_and_see_it_end() {
    xdotool key space >/dev/null 2>&1 || true
    sleep 0.5
    ended "$console_pid"
}
console_run yes "$program/vantrel-convert.exe" notes.txt # a warning and a usage error
console_run yes "$program/vantrel-convert.exe"           # no files: the usage and how to drop files
console_run no cmd /c "$(windows "$program/vantrel-convert.exe")" notes.txt
echo "windows-desktop: a console of its own waits for a key; one shared with a prompt does not"

# 3. The log's dates and times are the user's, as Wine takes them from the locale.
settings on
check_log_dates() { # LOCALE PATTERN
    rm -f "$program/Log.txt"
    LC_ALL=$1 "$wine_run" "$program/vantrel-convert.exe" -y "$(windows "$work/src/digital_iq_time.xml")" \
        >/dev/null 2>&1 || fail "the conversion under $1 failed"
    grep -qE "^$2 Analyzing the source file"$'\r'"$" "$program/Log.txt" ||
        fail "Log.txt under $1 is not dated as its users' clocks show it: $(head -n 1 "$program/Log.txt")"
}
check_log_dates de_DE.UTF-8 '[0-9]{1,2}\.[0-9]{1,2}\.[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}'
check_log_dates ja_JP.UTF-8 '[0-9]{4}/[0-9]{1,2}/[0-9]{1,2} [0-9]{1,2}:[0-9]{2}:[0-9]{2}'
echo "windows-desktop: Log.txt is dated in the user's formats (German, Japanese)"

# The picture: a run of enough files to catch the list and the bar under way, in a Wine desktop,
# from a folder on drive C: as a user's would be.
if [ -n "$screenshot" ]; then
    shots=$WINEPREFIX/drive_c/Measurements
    rm -rf "$shots"
    mkdir -p "$shots/Reports"
    trap 'cleanup; rm -rf "$shots"' EXIT
    rm -f "$program/Log.txt"
    settings on 'C:\Measurements\Reports'
    "$linux_build/bench/generator/vantrel-gen-source" --screens 3 --points 1002 --form xml "$work/ref" >/dev/null
    for name in adjacent_channel_power burst_5g8 harmonics_2g4 iq_capture_a iq_capture_b occupied_bandwidth \
        spectrum_band1 spectrum_band2 spectrum_band3 spurious_scan $(printf 'sweep_%02d ' $(seq 1 30)); do
        cp "$work/ref.xml" "$shots/$name.xml"
    done
    (cd "$shots" && exec "$wine_run" explorer /desktop=Vantrel,800x540 "$program/vantrel.exe" *.xml) \
        >/dev/null 2>&1 &
    pid=$!
    pids+=("$pid")
    wait_for 60 test -s "$program/Log.txt" || fail "the window pictured did not start converting"
    sleep 0.3
    import -window root "$work/shot.png"
    wait_for 300 logged_separator || fail "the run pictured did not end"
    xdotool key alt+F4 2>/dev/null
    wait_for 30 ended "$pid" || kill "$pid"
    # The main window and a little of the desktop around it.
    convert "$work/shot.png" -crop 540x440+150+40 +repage -strip "$screenshot"
    echo "windows-desktop: pictured the window in $screenshot"
fi
echo "windows-desktop: passed"
