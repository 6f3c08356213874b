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
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    # One process creates the prefix; others started meanwhile wait for it.
    mkdir -p "$WINEPREFIX"
    exec 9>"$WINEPREFIX.lock"
    flock 9
    [ -f "$WINEPREFIX/system.reg" ] || "$wine" wineboot --init >/dev/null 2>&1 || true
    flock -u 9
fi
exec "$wine" "$@"
