#!/usr/bin/env bash
# Cross-builds the core, vantrel-convert and the tests for 64-bit Windows into build-windows/,
# with Debian's mingw-w64 and the toolchain file cmake/mingw-w64-x86_64.cmake.
#
# pugixml, libdeflate and GoogleTest have no mingw packages in Debian: they are cross-built from
# their Debian sources (scripts/setup.sh --windows downloads them) into a prefix outside the
# clone, kept between runs: $VANTREL_WINDOWS_DEPS, by default ~/.cache/vantrel/windows. The
# prefix's name carries a digest of the sources and of this recipe, so a changed one is rebuilt
# and a missing one is built again.
#
#   scripts/build-windows.sh [cmake --build options...]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/setup.sh --windows

cache=${VANTREL_WINDOWS_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/vantrel/windows}
sources=${VANTREL_WINDOWS_SOURCES:-$cache/sources}
export VANTREL_WINDOWS_SOURCES=$sources
toolchain=$root/cmake/mingw-w64-x86_64.cmake
jobs=${VANTREL_JOBS:-$(nproc)}
mingw=x86_64-w64-mingw32

tarball() { compgen -G "$sources/$1_*.orig.tar.*" | sort | tail -n 1; }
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
    # Prefixes of earlier sources or recipes are of no further use.
    find "$cache" -mindepth 1 -maxdepth 1 -name 'prefix-*' ! -name "prefix-$key" -exec rm -rf {} +
fi

# The libraries CMake found are kept in its cache: a build folder made against another prefix
# starts afresh, or it would link the old prefix's libraries, which were just removed.
if ! grep -qx "VANTREL_WINDOWS_PREFIX:[A-Z]*=$prefix" build-windows/CMakeCache.txt 2>/dev/null; then
    rm -f build-windows/CMakeCache.txt
fi
VANTREL_WINDOWS_PREFIX="$prefix" cmake --preset windows-cross >/dev/null
cmake --build build-windows --parallel "$jobs" "$@"

# The release program must run from its own folder alone: no DLL but Windows' own.
exe=build-windows/src/app/vantrel-convert.exe
imports=$($mingw-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
foreign=$(grep -v -x -E 'kernel32\.dll|msvcrt\.dll|user32\.dll|advapi32\.dll|shell32\.dll|ws2_32\.dll|api-ms-win-.*\.dll' \
    <<<"$imports" || true)
if [ -n "$foreign" ]; then
    echo "build-windows: $exe needs DLLs that Windows does not have: $foreign" >&2
    exit 1
fi
echo "build-windows: $exe is static (imports: $(echo $imports))"
