#!/usr/bin/env bash
# Builds the Windows vantrel-convert.exe (scripts/build-windows.sh) and packs the release a user
# unpacks: vantrel-<version>-windows-x64.zip in build-windows/, holding one folder with the
# program, a default Data.ini, the examples, README.txt and the licence texts of the libraries
# linked into the program. The zip's entries are dated from the last commit, so the same sources
# give the same zip.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-windows.sh >/dev/null

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/CMakeCache.txt)
name=vantrel-$version-windows-x64
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
dir=$stage/$name
mkdir -p "$dir/examples" "$dir/licenses"

cp build-windows/src/app/vantrel-convert.exe "$dir/"
cp data/Data.ini "$dir/"
cp examples/* "$dir/examples/"

# The licences of what the link line names, and of the compiler's runtime that -static links in.
prefix=$(sed -n 's/^VANTREL_WINDOWS_PREFIX:[A-Z]*=//p' build-windows/CMakeCache.txt)
linked=$(ninja -C build-windows -t commands src/app/vantrel-convert.exe | tail -n 1)
licence() { # NAME FILE
    [ -f "$2" ] || { echo "package-windows: no licence text for $1 at $2" >&2; exit 1; }
    cp "$2" "$dir/licenses/$1.txt"
}
[[ $linked == *libpugixml.a* ]] && licence pugixml "$prefix/share/licenses/pugixml/LICENSE.md"
[[ $linked == *libdeflate.a* ]] && licence libdeflate "$prefix/share/licenses/libdeflate/COPYING"
licence mingw-w64-runtime /usr/share/doc/mingw-w64-x86-64-dev/copyright
licence gcc-runtime /usr/share/doc/gcc-mingw-w64-base/copyright

# Notepad shows CR LF text best.
sed 's/$/\r/' >"$dir/README.txt" <<TEXT
Vantrel $version for Windows (64-bit)

vantrel-convert.exe turns the measurement files that signal and spectrum analysers save
(names ending in xml or csv) into report workbooks (.xlsx), one per file. No spreadsheet
program is needed to convert; open the workbooks in any of them.

Converting
- In Explorer: select one or more measurement files and drop them onto vantrel-convert.exe.
  Each workbook is written beside its source file, named after it up to its first period
  (run1.xml gives run1.xlsx). When a workbook is there already you are asked before it is
  replaced.
- In a command prompt, from this folder:
    vantrel-convert.exe -o C:\\Reports examples\\spectrum_three_traces.xml
    vantrel-convert.exe -k -y -o C:\\Reports C:\\Measurements\\*.xml
  -o DIR writes the workbooks into DIR, -y replaces existing workbooks without asking,
  -k goes on after a file that fails, -j N converts N files at once; vantrel-convert.exe
  --help lists every option. File names in any language work.

Settings
Data.ini beside the program holds the settings (output directory, overwrite question, chart
colours and line weight, log). Keep it in this folder; the desktop window's Options write it,
vantrel-convert.exe only reads it. With "Log.txt" on, the status texts are logged there.

The examples folder has sample measurement files to try.
The licenses folder has the licence texts of the libraries built into vantrel-convert.exe.
TEXT

stamp=$(git log -1 --format=%cd --date=format:'%Y %m %d %H %M %S' 2>/dev/null || echo '2024 01 01 00 00 00')
zip=build-windows/$name.zip
python3 - "$stage" "$name" "$zip" "$stamp" <<'PY'
import os, sys, zipfile
stage, name, out, stamp = sys.argv[1], sys.argv[2], sys.argv[3], tuple(int(x) for x in sys.argv[4].split())
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    for root, dirs, files in os.walk(os.path.join(stage, name)):
        dirs.sort()
        for f in sorted(files):
            path = os.path.join(root, f)
            info = zipfile.ZipInfo(os.path.relpath(path, stage).replace(os.sep, "/"), stamp)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            with open(path, "rb") as source:
                z.writestr(info, source.read())
PY
echo "package-windows: $zip"
python3 -c 'import sys, zipfile; [print("  " + n) for n in zipfile.ZipFile(sys.argv[1]).namelist()]' "$zip"
