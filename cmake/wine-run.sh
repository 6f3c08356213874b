#!/usr/bin/env bash
# Runs a Windows program under Wine, quietly, in Vantrel's own Wine prefix (created on first use).
# CMake's toolchain file names this script as the emulator for the cross-built tests.
set -euo pipefail
export WINEPREFIX=${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/vantrel/wine}
export WINEDEBUG=${WINEDEBUG:--all}
# Wine hands the arguments to the program in UTF-16 converted from the locale's character set:
# outside a UTF-8 locale, names in other scripts would arrive as question marks.
case "${LC_ALL:-${LC_CTYPE:-${LANG:-}}}" in
    *[Uu][Tt][Ff]-8* | *[Uu][Tt][Ff]8*) ;;
    *) export LC_ALL=C.UTF-8 ;;
esac
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
# One process creates the prefix; others started meanwhile wait for it. wineboot writes system.reg
# early, so readiness is a mark of our own, set once wineboot and everything it started have ended:
# a program started in a half-made prefix starts services of its own, and under parallel tests
# that left hundreds of them and, once, a test that never ended.
ready=$WINEPREFIX/.vantrel-ready
if [ ! -f "$ready" ]; then
    mkdir -p "$WINEPREFIX"
    exec 9>"$WINEPREFIX.lock"
    flock 9
    if [ ! -f "$ready" ]; then
        "$wine" wineboot --init >/dev/null 2>&1 || true
        wineserver=$(command -v wineserver64 || command -v wineserver || echo /usr/lib/wine/wineserver64)
        "$wineserver" -w
        : >"$ready"
    fi
    exec 9>&-
fi
# \\localhost\C$ and \\localhost\Z$, the drives' administrative shares as Windows has them, for the
# tests of network names: Wine finds a server's shares as links under dosdevices/unc.
unc=$WINEPREFIX/dosdevices/unc/localhost
if [ ! -L "$unc/c\$" ] || [ ! -L "$unc/z\$" ]; then
    mkdir -p "$unc"
    ln -s ../../../drive_c "$unc/c\$" 2>/dev/null || true
    ln -s / "$unc/z\$" 2>/dev/null || true
fi
exec "$wine" "$@"
