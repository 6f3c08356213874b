#!/usr/bin/env bash
# Cross-builds the desktop program vantrel.exe, vantrel-convert.exe and the tests for 64-bit
# Windows into build-windows/, with Debian's mingw-w64 and the toolchain file
# cmake/mingw-w64-x86_64.cmake. vantrel.exe is laid out with the Qt DLLs, its plug-ins and the
# compiler's runtime DLLs beside it; vantrel-convert.exe needs no DLL.
#
# pugixml, libdeflate and GoogleTest have no mingw packages in Debian: they are cross-built from
# their Debian sources (scripts/setup.sh --windows downloads them) into a prefix outside the
# clone, kept between runs: $VANTREL_WINDOWS_DEPS, by default ~/.cache/vantrel/windows. The
# prefix's name carries a digest of the sources and of this recipe, so a changed one is rebuilt
# and a missing one is built again. Qt for Windows is built beside it, on its own, by
# scripts/build-qt-windows.sh.
#
#   scripts/build-windows.sh [cmake --build options...]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
cache=${VANTREL_WINDOWS_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/vantrel/windows}
sources=${VANTREL_WINDOWS_SOURCES:-$cache/sources}
# Before the set-up, which downloads the sources there: with VANTREL_WINDOWS_DEPS elsewhere they
# would go to the default folder and not be found here.
export VANTREL_WINDOWS_SOURCES=$sources
scripts/setup.sh --windows
toolchain=$root/cmake/mingw-w64-x86_64.cmake
jobs=${VANTREL_JOBS:-$(nproc)}
mingw=x86_64-w64-mingw32

tarball() {
    compgen -G "$sources/$1_*.orig.tar.*" | sort | tail -n 1 ||
        { echo "build-windows: no sources of $1 in $sources (scripts/setup.sh --windows)" >&2; return 1; }
}
pugixml_tar=$(tarball pugixml)
libdeflate_tar=$(tarball libdeflate)
gtest_version=$(dpkg-query -W -f='${Version}' googletest)
key=$( (basename "$pugixml_tar"; basename "$libdeflate_tar"; echo "$gtest_version"
        $mingw-g++-posix --version | head -n 1; sed -n '/^build_dependencies()/,/^}/p' "$0"
        cat "$toolchain") | sha256sum | cut -c1-12)
prefix=$cache/prefix-$key

# unpack NAME TARBALL: the upstream sources with Debian's patches applied, in a fresh folder.
unpack() {
    local dir=$work/$1
    mkdir -p "$dir"
    tar -xf "$2" -C "$dir" --strip-components=1
    local debian
    debian=$(compgen -G "$sources/$1_*.debian.tar.*" | sort | tail -n 1 || true)
    if [ -n "$debian" ]; then
        tar -xf "$debian" -C "$dir"
        if [ -f "$dir/debian/patches/series" ]; then
            local patch
            grep -v '^\s*#' "$dir/debian/patches/series" | while read -r patch _; do
                [ -n "$patch" ] && patch -d "$dir" -p1 -s <"$dir/debian/patches/$patch"
            done
        fi
    fi
    echo "$dir"
}

build_dependencies() {
    local dir
    dir=$(unpack pugixml "$pugixml_tar")
    cmake -S "$dir" -B "$work/pugixml-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DPUGIXML_BUILD_TESTS=OFF \
        -DCMAKE_INSTALL_PREFIX="$stage" >/dev/null
    cmake --build "$work/pugixml-build" --parallel "$jobs" >/dev/null
    cmake --install "$work/pugixml-build" >/dev/null

    # libdeflate 1.14 builds with its Makefile; only the static library is wanted.
    dir=$(unpack libdeflate "$libdeflate_tar")
    make -C "$dir" -j "$jobs" -s CC=$mingw-gcc-posix AR=$mingw-ar CFLAGS=-O2 libdeflatestatic.lib
    install -D -m 644 "$dir/libdeflatestatic.lib" "$stage/lib/libdeflate.a"
    install -D -m 644 "$dir/libdeflate.h" "$stage/include/libdeflate.h"
    install -D -m 644 "$dir/COPYING" "$stage/share/licenses/libdeflate/COPYING"

    cmake -S /usr/src/googletest -B "$work/googletest-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$stage" >/dev/null
    cmake --build "$work/googletest-build" --parallel "$jobs" >/dev/null
    cmake --install "$work/googletest-build" >/dev/null

    install -D -m 644 "$work/pugixml/LICENSE.md" "$stage/share/licenses/pugixml/LICENSE.md"
}

if [ ! -f "$prefix/.complete" ]; then
    echo "build-windows: cross-building pugixml, libdeflate and GoogleTest into $prefix"
    mkdir -p "$cache"
    work=$(mktemp -d "$cache/work.XXXXXX")
    stage=$prefix.partial.$$
    trap 'rm -rf "$work" "$stage"' EXIT
    # The stage is built under its final name's sibling and moved into place when complete, so
    # an interrupted build never leaves a prefix that looks whole.
    VANTREL_WINDOWS_PREFIX=$stage build_dependencies
    touch "$stage/.complete"
    rm -rf "$prefix"
    mv "$stage" "$prefix"
    rm -rf "$work"
    trap - EXIT
    # A prefix of other sources or another recipe that nobody has used for a week goes (each use
    # touches its mark). One in use may be another clone's, on a branch with another recipe: removed
    # at once, it would be rebuilt there, and the two would take turns.
    for old in "$cache"/prefix-*/.complete; do
        [ "$old" = "$prefix/.complete" ] || [ -n "$(find "$old" -mtime -7)" ] || rm -rf "${old%/.complete}"
    done
fi
touch "$prefix/.complete"

qt=$(scripts/build-qt-windows.sh | tail -n 1)

# The libraries CMake found are kept in its cache: a build folder made against another prefix or
# another Qt starts afresh, or it would link the old one's libraries, which may be gone.
if ! grep -qx "VANTREL_WINDOWS_PREFIX:[A-Z]*=$prefix" build-windows/CMakeCache.txt 2>/dev/null ||
   ! grep -qx "CMAKE_PREFIX_PATH:[A-Z]*=$qt" build-windows/CMakeCache.txt 2>/dev/null; then
    rm -f build-windows/CMakeCache.txt
fi
# Resource files carry a date: the last commit's, so that one commit gives the same programs.
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || echo 0)
export SOURCE_DATE_EPOCH
VANTREL_WINDOWS_PREFIX="$prefix" VANTREL_WINDOWS_QT="$qt" cmake --preset windows-cross >/dev/null
cmake --build build-windows --parallel "$jobs" "$@"

# imports EXE: the DLLs the program loads by name, lower case.
imports() { $mingw-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u; }
windows_dlls='kernel32|msvcrt|user32|advapi32|shell32|ws2_32|gdi32|ole32|oleaut32|comdlg32|dwmapi|uxtheme|imm32|winmm|version|netapi32|userenv|authz|mpr|shcore|shlwapi|wtsapi32|d3d9|d3d11|dxgi|api-ms-win-.*'
# check EXE WHAT: the program is of the subsystem WHAT (2 a window, 3 a console), has its icon and
# version resource, and needs no DLL that is neither Windows' own nor in its folder.
check() {
    local exe=$1 dir foreign=() dll
    dir=$(dirname "$exe")
    [ -f "$exe" ] || return 0 # not asked for by the targets given
    if ! grep -q "^Subsystem\s*0*$2\s" <<<"$($mingw-objdump -p "$exe")"; then
        echo "build-windows: $exe is not of subsystem $2" >&2
        exit 1
    fi
    local resources
    resources=$(python3 tests/tools/pe_resources.py "$exe")
    if ! grep -qx 'resources.*ICON.*' <<<"$resources" || ! grep -qx 'version ProductName=Vantrel' <<<"$resources" ||
       ! grep -qx "version ProductVersion=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/CMakeCache.txt)" \
           <<<"$resources"; then
        echo "build-windows: $exe lacks its icon or version information:" $resources >&2
        exit 1
    fi
    for dll in $(imports "$exe"); do
        grep -qxE "($windows_dlls)\.dll" <<<"$dll" || ls "$dir" | grep -qixF "$dll" || foreign+=("$dll")
    done
    if [ ${#foreign[@]} -gt 0 ]; then
        echo "build-windows: $exe needs DLLs that are neither Windows' own nor beside it: ${foreign[*]}" >&2
        exit 1
    fi
}
check build-windows/src/app/vantrel-convert.exe 3
check build-windows/src/app/vantrel.exe 2
# vantrel-convert.exe runs from any folder alone.
if [ -f build-windows/src/app/vantrel-convert.exe ] &&
   imports build-windows/src/app/vantrel-convert.exe | grep -qvxE "($windows_dlls)\.dll"; then
    echo "build-windows: vantrel-convert.exe needs DLLs beside it: $(imports build-windows/src/app/vantrel-convert.exe)" >&2
    exit 1
fi
echo "build-windows: built build-windows/src/app/vantrel.exe (with Qt from $qt) and vantrel-convert.exe"
