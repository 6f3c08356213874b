#!/usr/bin/env bash
# Cross-builds Qt 6 (qtbase: Core, Gui, Widgets, Test) for 64-bit Windows as DLLs, from Debian's own
# qt6-base source package at the version of the installed qt6-base-dev, with Debian's patches, and
# prints the installed Qt's folder on its last line. The release ships Qt's DLLs as they are built
# here, which keeps the LGPL's relinking condition simple.
#
# The host tools (moc, rcc, uic, ...) are Debian's own (qt6-base-dev-tools), which is why the
# sources must be of their very version. scripts/setup.sh --windows downloads them through the
# deb-src entry it writes, into $VANTREL_WINDOWS_SOURCES.
#
# The result is kept in $VANTREL_WINDOWS_DEPS (by default ~/.cache/vantrel/windows) as
# qt-<digest>, the digest covering the sources, the compiler and this recipe, beside and apart
# from the prefix of the other libraries, so that a change there does not rebuild Qt. One process
# builds it; others started meanwhile wait for it.
#
#   scripts/build-qt-windows.sh           builds it when it is not there yet
#   scripts/build-qt-windows.sh --check   builds nothing; exit status 0 when it is there
set -euo pipefail
cd "$(dirname "$0")/.."

cache=${VANTREL_WINDOWS_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/vantrel/windows}
sources=${VANTREL_WINDOWS_SOURCES:-$cache/sources}
jobs=${VANTREL_JOBS:-$(nproc)}
mingw=x86_64-w64-mingw32

host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
upstream=${host_version%-*}
orig=$(compgen -G "$sources/qt6-base_${upstream}.orig.tar.*" | head -n 1 || true)
debian=$(compgen -G "$sources/qt6-base_${host_version}.debian.tar.*" | head -n 1 || true)
if [ -z "$orig" ] || [ -z "$debian" ]; then
    echo "build-qt-windows: no sources of qt6-base $host_version in $sources (scripts/setup.sh --windows)" >&2
    exit 1
fi

# What is built, and why.
options=(
    -shared -release
    -nomake examples -nomake tests
    -qt-host-path /usr                    # Debian's moc, rcc, uic, ...
    -no-opengl                            # the window paints with the raster engine
    -no-dbus -no-icu -no-zstd             # not on Windows / not wanted
    -qt-zlib -qt-libpng -no-libjpeg       # PNG for the window icon
    -no-gif -no-ico                       # no image plug-ins: the program shows none of those
    -qt-freetype                          # the offscreen platform plug-in (the Qt tests) needs it
    -qt-harfbuzz -qt-pcre -qt-doubleconversion
    -no-feature-sql -no-feature-network -no-feature-xml -no-feature-concurrent
    -no-feature-printsupport
    -no-feature-tabletevent               # src/3rdparty/wintab is cut from Debian's +dfsg tarball
    -no-feature-vulkan
    -no-feature-direct2d                  # a second, unused platform plug-in
    -no-feature-directwrite3              # with direct2d off, 6.4.2 refers to a class it never builds
    -no-feature-androiddeployqt           # Debian's cross.patch would build it for the target
)

# The same bytes from every build: no link time in the DLLs, the build folder's name (where
# assertion texts or the like take a file name) replaced by a fixed one, and the MIME database
# that QtCore carries compressed by Qt's own script, which writes no time into its gzip header
# (CMake's archive command does: QT_AVOID_CMAKE_ARCHIVING_API). The installed folder is
# named by the digest, not by the build, and the Qt libraries find their plug-ins relative to
# themselves, so moving them (into a release folder) is safe.
toolchain_text='set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_C_FLAGS_INIT "-ffile-prefix-map=${CMAKE_CURRENT_LIST_DIR}=/qt")
set(CMAKE_CXX_FLAGS_INIT "-ffile-prefix-map=${CMAKE_CURRENT_LIST_DIR}=/qt")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,--no-insert-timestamp")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-Wl,--no-insert-timestamp")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--no-insert-timestamp")
'

key=$( (basename "$orig"; basename "$debian"; echo "$host_version"
        $mingw-g++-posix --version | head -n 1; cmake --version | head -n 1
        printf '%s\n' "${options[@]}"; echo "$toolchain_text"; sed -n '/^build_qt()/,/^}/p' "$0") |
      sha256sum | cut -c1-12)
prefix=$cache/qt-$key
if [ "${1:-}" = --check ]; then
    [ -f "$prefix/.complete" ]
    exit
fi

# build_qt: configures, builds and installs Qt into $stage, in the fixed folder $work.
build_qt() {
    local src=$work/qtbase
    mkdir -p "$src" "$work/build"
    tar -xf "$orig" -C "$src" --strip-components=1
    tar -xf "$debian" -C "$src"
    local patch
    grep -v '^\s*#' "$src/debian/patches/series" | while read -r patch _; do
        [ -n "$patch" ] && patch -d "$src" -p1 -s <"$src/debian/patches/$patch"
    done
    printf '%s' "$toolchain_text" >"$work/toolchain.cmake"
    # Configured for its final place, installed under DESTDIR and moved there when complete.
    (cd "$work/build" &&
     "$src/configure" -prefix "$prefix" "${options[@]}" -- -G Ninja \
         -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
         -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
         -DQT_AVOID_CMAKE_ARCHIVING_API=ON) \
        >"$work/configure.log" 2>&1 || { tail -n 40 "$work/configure.log" >&2; return 1; }
    cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" 2>&1 ||
        { grep -A12 '^FAILED' "$work/build.log" | head -n 60 >&2; return 1; }
    DESTDIR="$work/stage" cmake --install "$work/build" >/dev/null
    # The licence texts the release ships beside the DLLs: Qt's own, Debian's record of every
    # file's licence, and each bundled library's attribution with the texts it names.
    local licenses=$work/stage$prefix/share/licenses
    mkdir -p "$licenses"
    cp "$src/LICENSES/LGPL-3.0-only.txt" "$src/LICENSES/GPL-3.0-only.txt" "$src/debian/copyright" "$licenses/"
    printf '%s\n' "${options[@]}" >"$licenses/configure-options"
    (cd "$src" && find src -name qt_attribution.json | sort | python3 -c '
import json, os, shutil, sys
for attribution in sys.stdin.read().split():
    folder = os.path.dirname(attribution)
    entries = json.loads(open(attribution, encoding="utf-8").read(), strict=False)
    named = []
    for entry in entries if isinstance(entries, list) else [entries]:
        files = entry.get("LicenseFiles") or entry.get("LicenseFile") or []
        named += [files] if isinstance(files, str) else files
    for name in [os.path.basename(attribution)] + named:
        target = os.path.join(sys.argv[1], folder, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(os.path.join(folder, name), target)
' "$licenses/attributions")
    echo "$host_version" >"$licenses/debian-version"
}

mkdir -p "$cache"
if [ ! -f "$prefix/.complete" ]; then
    exec 8>"$cache/qt.lock"
    flock 8
fi
if [ ! -f "$prefix/.complete" ]; then
    echo "build-qt-windows: cross-building Qt $upstream for Windows into $prefix (a few minutes)" >&2
    work=$cache/qt-work
    rm -rf "$work"
    trap 'rm -rf "$work"' EXIT
    start=$SECONDS
    build_qt
    stage=$work/stage$prefix
    touch "$stage/.complete"
    rm -rf "$prefix"
    mv "$stage" "$prefix"
    rm -rf "$work"
    trap - EXIT
    echo "build-qt-windows: built in $((SECONDS - start)) s" >&2
    # A Qt of other sources or another recipe that nobody has used for a week goes (each use
    # touches its mark).
    for old in "$cache"/qt-*/.complete; do
        [ "$old" = "$prefix/.complete" ] || [ -n "$(find "$old" -mtime -7)" ] || rm -rf "${old%/.complete}"
    done
fi
exec 8>&-
touch "$prefix/.complete" # in use: kept by the clean-up above
echo "$prefix"
