#!/usr/bin/env bash
# Builds the Windows programs (scripts/build-windows.sh) and packs the release, into build-windows/:
#
#   vantrel-<version>-windows-x64.zip        one folder to unpack: vantrel.exe with the Qt DLLs, its
#                                            plug-ins and the compiler's runtime DLLs, vantrel-convert.exe,
#                                            a default Data.ini, the examples, README.txt, LICENSE.txt
#                                            and licenses/ (every library shipped or linked in)
#   vantrel-<version>-windows-x64-setup.exe  the installer of the same files (data/vantrel.nsi)
#   debug/*.debug                            the programs' debug information, which is not shipped
#
# The shipped programs and DLLs are stripped; the text files have CR LF. The same commit gives the
# same bytes: the programs are built so (build-windows.sh), the zip's entries are sorted and dated
# from the last commit, the installer stores no dates. It fails when a program names a folder of
# the build machine.
#
#   scripts/package-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/build-windows.sh --target vantrel vantrel-convert >/dev/null

mingw=x86_64-w64-mingw32
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/CMakeCache.txt)
prefix=$(sed -n 's/^VANTREL_WINDOWS_PREFIX:[A-Z]*=//p' build-windows/CMakeCache.txt)
qt=$(sed -n 's/^CMAKE_PREFIX_PATH:[A-Z]*=//p' build-windows/CMakeCache.txt)
name=vantrel-$version-windows-x64
app=build-windows/src/app
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dir=$work/$name
mkdir -p "$dir/examples" "$dir/licenses" build-windows/debug

# The programs without their debug information, which goes to build-windows/debug; each keeps the
# name of its debug file (gdb finds it there). objcopy would write the time of day into each PE
# header; the linker wrote none.
export SOURCE_DATE_EPOCH=0
for program in vantrel vantrel-convert; do
    $mingw-objcopy --only-keep-debug "$app/$program.exe" "build-windows/debug/$program.exe.debug"
    (cd build-windows/debug &&
     $mingw-objcopy --strip-all --add-gnu-debuglink="$program.exe.debug" "$root/$app/$program.exe" "$dir/$program.exe")
done
# The DLLs and plug-ins laid out beside vantrel.exe, stripped as well.
(cd "$app" && find . -name '*.dll' | sort) | while read -r dll; do
    mkdir -p "$(dirname "$dir/$dll")"
    $mingw-objcopy --strip-all "$app/$dll" "$dir/$dll"
done
cp data/Data.ini "$dir/"
cp examples/* "$dir/examples/"

# The programs name no folder of this machine: not the clone's, not a cache's, not a user's.
for program in "$dir"/*.exe; do
    found=$( (strings -a "$program"; strings -a -el "$program") |
        grep -F -e "$root" -e "$HOME" -e "$prefix" -e "$qt" -e /tmp/ -e /home/ -e /root/ -e /build/ || true)
    if [ -n "$found" ]; then
        echo "package-windows: $(basename "$program") names folders of the build machine:" >&2
        head -n 5 <<<"$found" >&2
        exit 1
    fi
done

# text SOURCE TARGET: a text file with CR LF line ends, as Notepad shows best.
text() { sed 's/\r*$/\r/' "$1" >"$2"; }
licence() { # NAME FILE
    [ -f "$2" ] || { echo "package-windows: no licence text for $1 at $2" >&2; exit 1; }
    text "$2" "$dir/licenses/$1.txt"
}
text LICENSE "$dir/LICENSE.txt"
# Linked into the programs: what the link lines name, and the compiler's runtime.
linked=$(ninja -C build-windows -t commands src/app/vantrel-convert.exe | tail -n 1)
[[ $linked == *libpugixml.a* ]] && licence pugixml "$prefix/share/licenses/pugixml/LICENSE.md"
[[ $linked == *libdeflate.a* ]] && licence libdeflate "$prefix/share/licenses/libdeflate/COPYING"
licence mingw-w64-runtime /usr/share/doc/mingw-w64-x86-64-dev/copyright
licence gcc-runtime /usr/share/doc/gcc-mingw-w64-base/copyright

# Qt: the LGPL-3 (with the GPL-3 it adds its permissions to), where its source is, how it was
# built, and the libraries bundled in it.
qt_version=$(cat "$qt/share/licenses/debian-version")
{
    cat <<TEXT
Qt ${qt_version%%+*} for Windows

Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll, platforms\\qwindows.dll and styles\\qwindowsvistastyle.dll
are the Qt libraries, copyright (C) The Qt Company Ltd. and other contributors, used under the GNU
Lesser General Public License version 3, below. The LGPL adds its permissions to the GNU General
Public License version 3, which is in Qt-GPL-3.0.txt.

Their source is Debian's source package qt6-base, version $qt_version: on Debian 12, run
    apt-get source qt6-base=$qt_version
or download it from https://snapshot.debian.org/package/qt6-base/$qt_version/ . They were
built from it, with Debian's patches applied, for x86_64-w64-mingw32 with Debian's mingw-w64
compiler, configured with:
$(paste -sd ' ' "$qt/share/licenses/configure-options" | fold -s -w 88 | sed 's/^/    /; s/ *$//')

You may replace these DLLs with your own build of Qt ${qt_version%%+*}: Vantrel uses them as they are.
The libraries that Qt bundles are listed, with their licences, in Qt-third-party.txt; Debian's
record of the licence of every file of the source package is in Qt-debian-copyright.txt.

TEXT
    cat "$qt/share/licenses/LGPL-3.0-only.txt"
} >"$work/Qt.txt"
text "$work/Qt.txt" "$dir/licenses/Qt.txt"
text "$qt/share/licenses/GPL-3.0-only.txt" "$dir/licenses/Qt-GPL-3.0.txt"
text "$qt/share/licenses/copyright" "$dir/licenses/Qt-debian-copyright.txt"
python3 - "$qt/share/licenses/attributions" "$work/third-party.txt" <<'PY'
import json, os, sys
folder, out = sys.argv[1], sys.argv[2]
# Bundled code of parts that this Qt does not build or the release does not ship: other systems'
# platform code, Vulkan, OpenGL, D-Bus, the network module, JPEG, ARM NEON, the test library.
left_out = {"android-native-style", "android-gradle-wrapper",
            "forkfd", "vera_font", "dejayvu", "xcb-xinput", "qeventdispatcher_cf", "cocoa-platform-plugin",
            "libdbus-1-headers", "opengl-headers", "opengl-es2-headers", "libpsl", "psl", "libjpeg",
            "pixman", "valgrind", "cycle", "linuxperf"}
parts = ["Libraries bundled in Qt's source and built into the Qt DLLs of this package, with their\n"
         "licences (from the qt_attribution.json files of the source).\n"]
for base, _, files in sorted(os.walk(folder)):
    if "qt_attribution.json" not in files:
        continue
    entries = json.loads(open(os.path.join(base, "qt_attribution.json"), encoding="utf-8").read(), strict=False)
    for entry in entries if isinstance(entries, list) else [entries]:
        if entry.get("Id") in left_out or entry.get("Id", "").lower().startswith("vulkan"):
            continue
        parts.append("\n" + "=" * 78 + "\n%s%s\n" % (entry.get("Name", entry.get("Id")),
                     " " + entry["Version"] if entry.get("Version") else ""))
        for key in ("QtUsage", "License", "Copyright"):
            if entry.get(key):
                parts.append("%s: %s\n" % ({"QtUsage": "Use"}.get(key, key), entry[key].strip()))
        named = entry.get("LicenseFiles") or entry.get("LicenseFile") or []
        for name in [named] if isinstance(named, str) else named:
            parts.append("\n" + open(os.path.join(base, name), encoding="utf-8", errors="replace").read().strip() + "\n")
open(out, "w", encoding="utf-8").write("".join(parts))
PY
text "$work/third-party.txt" "$dir/licenses/Qt-third-party.txt"

cat >"$work/README.txt" <<TEXT
Vantrel $version for Windows (64-bit)

Vantrel turns the measurement files that signal and spectrum analysers save (names ending in xml
or csv) into report workbooks (.xlsx), one workbook per file, to open in Excel or any other
spreadsheet program. No spreadsheet program is needed to convert.

Installing
- The installer, $name-setup.exe, installs Vantrel for you alone, without
  administrator rights, into %LOCALAPPDATA%\\Programs\\Vantrel, and adds it to the Start menu
  and to the installed apps (Settings > Apps), where it is uninstalled again. Installing a newer
  version over it keeps your settings. Uninstalling leaves your Data.ini and Log.txt behind.
- Or unpack $name.zip into a folder of your own, such as one in your Documents.
  Not under Program Files: the settings and the log are written beside the programs.

The desktop window: vantrel.exe
Start Vantrel from the Start menu, or vantrel.exe. Collect measurement files in the list ("Add
file", or drop them onto the window), choose the folder for the workbooks with "Browse..." (with
its check box set they are saved there without asking; otherwise a Save As dialog asks for each
one) and press "Start". Files dropped onto vantrel.exe itself, or named on its command line, are
converted at once.
- File > Save(S) stores the Save Directory and its check box.
- Tool > Option(O) sets whether to ask before a workbook is replaced, whether the window stays on
  top of the others, the line weight and the colours of the charts (with a colour palette); its
  "Save" stores them.

The converter: vantrel-convert.exe
- In Explorer: select measurement files and drop them onto vantrel-convert.exe. Each workbook is
  written beside its source file, named after it up to its first period (run1.xml gives
  run1.xlsx), or into the Save Directory when its check box is set. When a workbook is there
  already you are asked before it is replaced. When the converter has something to say, its
  window stays open until you press a key.
- In a command prompt, for example from the program's folder:
    vantrel-convert.exe -o C:\\Reports examples\\spectrum_three_traces.xml
    vantrel-convert.exe -k -y -o C:\\Reports C:\\Measurements\\*.xml
  -o DIR writes the workbooks into DIR, a folder that must exist already; -y replaces existing
  workbooks without asking, -k goes on after a file that fails, -j N converts N files at once.
  vantrel-convert.exe /? lists every option. Network folders (\\\\server\\share\\...) and file
  names in any language work.

Settings and log
Data.ini, in the folder of the programs, holds the settings: the Save Directory and its check box,
the overwrite question, the window on top, the chart line weight and colours, and whether to log.
The window's File > Save(S) and its Options write it; vantrel-convert.exe only reads it. With
the log switched on (line 16 of Data.ini set to 1), every status text is added to Log.txt in the
same folder, dated in your own date and time formats.

The examples folder has sample measurement files to try. LICENSE.txt is Vantrel's licence (MIT);
the licenses folder has the licences of Qt, with where its source is, and of the other libraries
in this package.
TEXT
text "$work/README.txt" "$dir/README.txt"

# The zip: entries in name order, all dated from the last commit.
stamp=$(git log -1 --format=%cd --date=format:'%Y %m %d %H %M %S' 2>/dev/null || echo '2024 01 01 00 00 00')
zip=build-windows/$name.zip
rm -f "$zip"
python3 - "$work" "$name" "$zip" "$stamp" <<'PY'
import os, sys, zipfile
stage, name, out, stamp = sys.argv[1], sys.argv[2], sys.argv[3], tuple(int(x) for x in sys.argv[4].split())
paths = []
for base, dirs, files in os.walk(os.path.join(stage, name)):
    paths += [os.path.join(base, f) for f in files]
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    for path in sorted(paths, key=lambda p: os.path.relpath(p, stage).replace(os.sep, "/")):
        info = zipfile.ZipInfo(os.path.relpath(path, stage).replace(os.sep, "/"), stamp)
        info.compress_type = zipfile.ZIP_DEFLATED
        info.create_system = 0
        info.external_attr = 0
        with open(path, "rb") as source:
            z.writestr(info, source.read())
PY

# The installer: what it installs and removes, listed from the release folder (Data.ini aside,
# which the script installs only where there is none).
python3 - "$dir" "$work/files.nsh" "$work/remove.nsh" <<'PY'
import os, sys
top, install, remove = sys.argv[1:]
lines, deletes, folders = [], [], []
for base, dirs, files in sorted(os.walk(top)):
    dirs.sort()
    relative = os.path.relpath(base, top)
    target = "$INSTDIR" if relative == "." else "$INSTDIR\\" + relative.replace("/", "\\")
    names = sorted(f for f in files if not (relative == "." and f == "Data.ini"))
    if relative != ".":
        folders.append(target)
    if not names:
        continue
    lines.append('SetOutPath "%s"' % target)
    for f in names:
        lines.append('File "%s"' % os.path.join(base, f))
        deletes.append('Delete "%s\\%s"' % (target, f))
open(install, "w").write("\n".join(lines) + "\n")
open(remove, "w").write("\n".join(deletes + ['RMDir "%s"' % f for f in sorted(folders, reverse=True)]) + "\n")
PY
size_kb=$(du -sk --apparent-size "$dir" | cut -f1)
installer=build-windows/$name-setup.exe
makensis -V2 -DVERSION="$version" -DSTAGE="$dir" -DICON="$root/data/icons/vantrel.ico" -DFILES="$work/files.nsh" \
    -DREMOVE="$work/remove.nsh" -DSIZE_KB="$size_kb" -DOUTFILE="$root/$installer" data/vantrel.nsi >/dev/null

echo "package-windows: $zip ($(stat -c %s "$zip") bytes), $installer ($(stat -c %s "$installer") bytes)"
python3 -c 'import sys, zipfile; [print("  %9d  %s" % (i.file_size, i.filename)) for i in zipfile.ZipFile(sys.argv[1]).infolist()]' "$zip"
