#!/usr/bin/env bash
# Installs the Debian packages that building and testing Vantrel needs.
# Idempotent: when everything is present it only asks dpkg and returns in seconds;
# the package index is refreshed only when something has to be installed.
#
#   scripts/setup.sh           build and test dependencies
#   scripts/setup.sh --fuzz    also the clang toolchain for the fuzz harnesses
#   scripts/setup.sh --sanitize  the same toolchain, for the sanitizer build
#   scripts/setup.sh --view    also what renders workbooks and screenshots to look at, and drives
#                              the desktop window under a window manager
#   scripts/setup.sh --windows also the mingw-w64 cross toolchain, Wine and the Debian source
#                              packages of the libraries Debian ships no mingw build of
#                              (downloaded into $VANTREL_WINDOWS_SOURCES, see below)
set -euo pipefail

# Every package the project needs, in one place.
BUILD_PACKAGES=(
    g++ cmake ninja-build pkg-config
    libpugixml-dev libdeflate-dev zlib1g-dev
    qt6-base-dev fonts-dejavu-core
    libgtest-dev libgmock-dev libbenchmark-dev
)
# libzip reads the written packages back in the fuzz checks, independently of our writer.
# parallel runs the README's batch recipe in its test.
TEST_PACKAGES=(python3-openpyxl libxml2-utils unzip libzip-dev parallel)
# scripts/test.sh checks the formatting and runs clang-tidy (scripts/check-style.sh).
CHECK_PACKAGES=(clang-format clang-tidy)
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
# xdg-utils: the desktop's opener, which the window hands a finished workbook to.
VIEW_PACKAGES=(libreoffice-calc-nogui poppler-utils fonts-crosextra-carlito
               xvfb xauth x11-apps x11-utils imagemagick hyperfine openbox xdotool xdg-utils)
# The posix thread model of mingw-w64 is the one with std::thread. googletest is the source
# package the Windows tests build their framework from; make and patch build libdeflate and apply
# the Debian patches. Qt for Windows is cross-built with Debian's own host tools of the same
# version (qt6-base-dev-tools), perl runs its configure. nsis makes the installer. The window's
# test under Wine runs on Xvfb and finds the window with xdotool; Liberation Sans stands in for
# the Windows user-interface font there, and Wine's own fonts draw its title bars' buttons.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix wine64 googletest make patch
                  qt6-base-dev-tools perl xz-utils nsis xvfb xauth xdotool fonts-liberation2 fonts-wine)
# Libraries without a mingw build in Debian: their Debian source packages are cross-built. Qt's is
# taken at the version of the installed qt6-base-dev, whose host tools the cross-build uses.
WINDOWS_SOURCES=(pugixml libdeflate qt6-base)

wanted=("${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${CHECK_PACKAGES[@]}")
windows=0
for arg in "$@"; do
    case "$arg" in
        --fuzz | --sanitize) wanted+=("${FUZZ_PACKAGES[@]}") ;;
        --view) wanted+=("${VIEW_PACKAGES[@]}") ;;
        --windows) wanted+=("${WINDOWS_PACKAGES[@]}"); windows=1 ;;
        *) echo "usage: $0 [--fuzz] [--sanitize] [--view] [--windows]" >&2; exit 2 ;;
    esac
done

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive

# The source packages come from the suites this machine already uses: a deb-src twin of each
# deb entry of the system's sources, in a file of our own so that nothing else is edited.
fetch_windows_sources() {
    local dir=${VANTREL_WINDOWS_SOURCES:-${XDG_CACHE_HOME:-$HOME/.cache}/vantrel/windows/sources}
    local pkg need=() version
    for pkg in "${WINDOWS_SOURCES[@]}"; do
        if [ "$pkg" = qt6-base ]; then
            version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
            compgen -G "$dir/qt6-base_${version#*:}.debian.tar.*" >/dev/null || need+=("qt6-base=$version")
        else
            compgen -G "$dir/${pkg}_*.orig.tar.*" >/dev/null || need+=("$pkg")
        fi
    done
    [ ${#need[@]} -eq 0 ] && return 0
    local list=/etc/apt/sources.list.d/vantrel.sources
    if [ ! -f "$list" ] && [ ! -f "${list%.sources}.list" ]; then
        local system=/etc/apt/sources.list.d/debian.sources
        if [ -f "$system" ]; then
            # deb822 stanzas: the same URIs, suites and components, typed deb-src.
            sed -e 's/^Types:.*/Types: deb-src/' "$system" | "${as_root[@]}" tee "$list" >/dev/null
        else
            grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
                "${as_root[@]}" tee /etc/apt/sources.list.d/vantrel.list >/dev/null
        fi
    fi
    echo "setup: downloading the Debian sources of ${need[*]} into $dir"
    "${as_root[@]}" apt-get update -qq
    mkdir -p "$dir"
    # Other clones share the folder: one downloads at a time.
    (cd "$dir" && flock "$dir/.lock" apt-get source --download-only -qq "${need[@]}")
}

missing=()
for pkg in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
[ "$windows" -eq 1 ] && fetch_windows_sources
exit 0
