#!/usr/bin/env bash
# Not part of the test suite: drives the desktop program as a user would under a real X server
# with a window manager, and leaves screenshots to look at. The program converts 100 copies of the
# largest reference measurement named on its command line; in the middle of the run the window is
# resized (pictured 100 ms later) and closed with Alt+F4 (pictured just after). It prints what
# was converted and checks that the last workbook is whole. Then the same run meets an overwrite
# question at its 41st file; the window is closed while the question is open (pictured), the
# question is answered Yes, and the run is expected to end with that file.
#
#   xvfb-run -a -s "-screen 0 1280x800x24" tests/ui/window_during_run.sh BUILD_DIR SHOTS_DIR
#
# Needs openbox, xdotool, xwininfo (x11-utils) and import (imagemagick).
set -u
BUILD=$(realpath "$1")
SHOTS=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/program" "$WORK/sources" "$WORK/reports" "$SHOTS"
# "Data.ini" lives beside the program: a copy of it gets one of its own. The window keeps its
# size and place in the user's configuration folder: a home of its own too.
cp "$BUILD/src/app/vantrel" "$WORK/program/"
printf '%s\r\n1\r\n' "$WORK/reports" >"$WORK/program/Data.ini"
export HOME=$WORK XDG_CONFIG_HOME=$WORK/config
"$BUILD/bench/generator/vantrel-gen-source" --screens 3 --points 1002 --form xml "$WORK/ref" >/dev/null
for i in $(seq -w 1 100); do cp "$WORK/ref.xml" "$WORK/sources/f$i.xml"; done

whole() {
    python3 - "$1" <<'PY'
import sys, zipfile
package = zipfile.ZipFile(sys.argv[1])
print(sys.argv[1].rsplit("/", 1)[1] + ":", "whole" if package.testzip() is None else "damaged",
      len(package.namelist()), "parts")
PY
}

openbox >/dev/null 2>&1 &
sleep 1
"$WORK/program/vantrel" "$WORK"/sources/f*.xml 2>"$WORK/stderr.txt" &
program=$!
window=$(xdotool search --sync --onlyvisible --name '^Vantrel' | head -1)
sleep 0.8
import -window root "$SHOTS/1-running.png"
xdotool windowsize "$window" 760 560
sleep 0.1
import -window root "$SHOTS/2-resized.png"
echo "workbooks at the close request: $(ls "$WORK/reports" | wc -l)"
xdotool key alt+F4
sleep 0.05
import -window root "$SHOTS/3-closing.png"
wait $program
status=$?
echo "workbooks once the program ended: $(ls "$WORK/reports" | wc -l), exit status $status"
whole "$WORK/reports/$(ls "$WORK/reports" | sort | tail -1)"
grep -v QStandardPaths "$WORK/stderr.txt" || true

# A close while the overwrite question of the 41st file is open.
rm -f "$WORK/reports"/*
echo "last week's" >"$WORK/reports/f041.xlsx"
"$WORK/program/vantrel" "$WORK"/sources/f*.xml 2>"$WORK/stderr.txt" &
program=$!
question=$(xdotool search --sync --onlyvisible --name 'f041.xlsx already exists' | head -1)
window=$(xdotool search --onlyvisible --name '^Vantrel' | head -1)
xdotool windowactivate --sync "$window" key alt+F4
sleep 0.3
import -window root "$SHOTS/4-closed-during-question.png"
echo "workbooks while the question is open: $(ls "$WORK/reports" | wc -l)"
xdotool windowactivate --sync "$question" key Return
wait $program
status=$?
echo "workbooks once the program ended: $(ls "$WORK/reports" | wc -l), exit status $status"
whole "$WORK/reports/f041.xlsx"
grep -v QStandardPaths "$WORK/stderr.txt" || true
