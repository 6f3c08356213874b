#!/usr/bin/env bash
# The Windows installer under Wine, in a Wine prefix made for the test, on an X display
# (scripts/test-windows-release.sh runs this under xvfb-run):
#  1. a silent install (/S) puts the programs into %LOCALAPPDATA%\Programs\Vantrel, a Start-menu
#     entry and an entry in the installed apps with its uninstaller;
#  2. the installed vantrel-convert.exe and vantrel.exe convert an example each;
#  3. installing again (an upgrade) keeps the user's Data.ini;
#  4. a silent uninstall removes everything it installed, the entries too, and leaves the user's
#     Data.ini and Log.txt.
#
#   tests/e2e/windows_install_test.sh INSTALLER.exe
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
installer=$(realpath "$1")
[ -n "${DISPLAY:-}" ] || { echo "windows-install: needs an X display (xvfb-run)" >&2; exit 1; }
work=$(mktemp -d)
export WINEPREFIX=$work/prefix
wine_run=$root/cmake/wine-run.sh
wineserver=$(command -v wineserver64 || command -v wineserver || echo /usr/lib/wine/wineserver64)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    "$wineserver" -k 2>/dev/null || true # this test's own prefix only
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "windows-install: $*" >&2
    exit 1
}
windows() { local p=${1//\//\\}; echo "Z:$p"; }
# unix NAME: the Linux path of a Windows name in this prefix.
unix() { "$wine_run" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
. "$root/tests/e2e/wait_helpers.sh"
key=HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vantrel
registered() { "$wine_run" reg query "$key" /v UninstallString >/dev/null 2>&1; }

# 1. The install.
"$wine_run" "$installer" /S || fail "the silent install failed"
local_app_data=$("$wine_run" cmd /c echo %LOCALAPPDATA% | tr -d '\r')
app_data=$("$wine_run" cmd /c echo %APPDATA% | tr -d '\r')
dir=$(unix "$local_app_data\\Programs\\Vantrel")
link=$(unix "$app_data\\Microsoft\\Windows\\Start Menu\\Programs\\Vantrel.lnk")
for file in vantrel.exe vantrel-convert.exe Qt6Core.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll \
    Data.ini README.txt LICENSE.txt licenses/Qt.txt examples/spectrum_three_traces.xml uninstall.exe; do
    [ -f "$dir/$file" ] || fail "not installed: $file (in $dir: $(ls "$dir" 2>&1))"
done
[ -f "$link" ] || fail "no Start-menu entry at $link"
registered || fail "no entry among the installed apps"
"$wine_run" reg query "$key" /v DisplayName | grep -q Vantrel || fail "the installed apps' entry has no name"
installed=$(cd "$dir" && find . -type f | sort)
echo "windows-install: installed $(wc -l <<<"$installed") files into $local_app_data\\Programs\\Vantrel"

# 2. Both installed programs convert: the converter from a command line, the window with the
# user's settings (saving into a folder of theirs, the log on).
mkdir -p "$work/converted" "$work/window"
"$wine_run" "$dir/vantrel-convert.exe" -o "$(windows "$work/converted")" \
    "$(windows "$root/examples/spectrum_three_traces.xml")" >/dev/null 2>&1 ||
    fail "the installed vantrel-convert.exe did not convert"
[ -f "$work/converted/spectrum_three_traces.xlsx" ] || fail "vantrel-convert.exe wrote no workbook"
python3 - "$dir/Data.ini" "$(windows "$work/window")" <<'PY'
import sys
lines = open(sys.argv[1], "rb").read().split(b"\r\n")
lines[0], lines[15] = sys.argv[2].encode(), b" 1 "
open(sys.argv[1], "wb").write(b"\r\n".join(lines))
PY
cp "$dir/Data.ini" "$work/users-Data.ini"
"$wine_run" "$dir/vantrel.exe" "$(windows "$root/examples/digital_iq_time.xml")" \
    "$(windows "$root/examples/two_screens_harmonics_and_burst.xml")" >/dev/null 2>&1 &
pids+=($!)
logged_separator() { grep -q -- '-----' "$dir/Log.txt" 2>/dev/null; }
wait_for 120 logged_separator || fail "the installed vantrel.exe did not finish its run"
for book in digital_iq_time two_screens_harmonics_and_burst; do
    [ -f "$work/window/$book.xlsx" ] || fail "vantrel.exe wrote no $book.xlsx"
done
# The caption is "Vantrel" again only once the run has ended, a moment after its log line.
main_window() { xdotool search --name '^Vantrel$' 2>/dev/null | head -n 1; }
shown() { [ -n "$(main_window)" ]; }
wait_for 30 shown || fail "the installed vantrel.exe shows no window titled Vantrel after its run"
xdotool key --window "$(main_window)" alt+F4 2>/dev/null
wait_for 30 ended "${pids[-1]}" || fail "the installed vantrel.exe did not end at Alt+F4"
echo "windows-install: the installed vantrel-convert.exe and vantrel.exe converted their examples"

# 3. An upgrade keeps the user's settings.
"$wine_run" "$installer" /S || fail "installing again failed"
cmp -s "$dir/Data.ini" "$work/users-Data.ini" || fail "installing again replaced the user's Data.ini"
echo "windows-install: installing again kept the user's Data.ini"

# 4. The uninstall, which runs a copy of itself and returns at once.
"$wine_run" "$dir/uninstall.exe" /S || fail "the silent uninstall failed to start"
gone() { [ ! -e "$dir/uninstall.exe" ] && ! registered; }
wait_for 120 gone || fail "the uninstall did not end: $(ls "$dir")"
"$wineserver" -w
left=$(cd "$dir" && find . -type f | sort | tr '\n' ' ')
left+=$(cd "$dir" && find . -mindepth 1 -type d | sort | tr '\n' ' ')
[ "$left" = "./Data.ini ./Log.txt " ] || fail "the uninstall left $left"
[ ! -e "$link" ] || fail "the uninstall left the Start-menu entry"
echo "windows-install: the uninstall removed what it installed and left the user's Data.ini and Log.txt"
echo "windows-install: passed"
