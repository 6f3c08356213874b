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
set -euo pipefail

# Every package the project needs, in one place.
BUILD_PACKAGES=(
    g++ cmake ninja-build pkg-config
    libpugixml-dev libdeflate-dev zlib1g-dev
    qt6-base-dev fonts-dejavu-core
    libgtest-dev libgmock-dev libbenchmark-dev
)
# libzip reads the written packages back in the fuzz checks, independently of our writer.
TEST_PACKAGES=(python3-openpyxl libxml2-utils unzip libzip-dev)
# scripts/test.sh checks the formatting and runs clang-tidy (scripts/check-style.sh).
CHECK_PACKAGES=(clang-format clang-tidy)
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
VIEW_PACKAGES=(libreoffice-calc-nogui poppler-utils fonts-crosextra-carlito
               xvfb xauth x11-apps x11-utils imagemagick hyperfine openbox xdotool)

wanted=("${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${CHECK_PACKAGES[@]}")
for arg in "$@"; do
    case "$arg" in
        --fuzz | --sanitize) wanted+=("${FUZZ_PACKAGES[@]}") ;;
        --view) wanted+=("${VIEW_PACKAGES[@]}") ;;
        *) echo "usage: $0 [--fuzz] [--sanitize] [--view]" >&2; exit 2 ;;
    esac
done

missing=()
for pkg in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
