#!/usr/bin/env bash
# Tests the Windows release (scripts/package-windows.sh) as it is shipped:
#  1. two clean clones of the last commit, in folders of different names, each packed from
#     scratch: the zip, the installer and the programs in them must be byte for byte the same
#     (the cross-built libraries and Qt come from their cache, as in every build);
#  2. the installer under Wine (tests/e2e/windows_install_test.sh): a silent install, both installed
#     programs converting an example, an upgrade that keeps the user's Data.ini, and a silent
#     uninstall that leaves only the user's files.
# Uncommitted changes are not part of the release: only what is committed is built.
#
#   scripts/test-windows-release.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
commit=$(git rev-parse HEAD)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for build in first second-build; do
    git clone -q --no-hardlinks "$root" "$scratch/$build/vantrel"
    git -C "$scratch/$build/vantrel" checkout -q --detach "$commit"
    start=$SECONDS
    "$scratch/$build/vantrel/scripts/package-windows.sh" >"$scratch/$build.log" 2>&1 ||
        { cat "$scratch/$build.log" >&2; exit 1; }
    echo "test-windows-release: packed $build in $((SECONDS - start)) s"
done
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$scratch/first/vantrel/build-windows/CMakeCache.txt")
name=vantrel-$version-windows-x64
different=0
for file in "$name.zip" "$name-setup.exe"; do
    if ! cmp -s "$scratch/first/vantrel/build-windows/$file" "$scratch/second-build/vantrel/build-windows/$file"; then
        echo "test-windows-release: $file differs between two builds of $commit" >&2
        different=1
    fi
done
if [ "$different" -ne 0 ]; then
    python3 - "$scratch/first/vantrel/build-windows/$name.zip" "$scratch/second-build/vantrel/build-windows/$name.zip" <<'PY'
import sys, zipfile
a, b = (zipfile.ZipFile(p) for p in sys.argv[1:])
entries = lambda z: {i.filename: (i.CRC, i.date_time) for i in z.infolist()}
ea, eb = entries(a), entries(b)
for name in sorted(set(ea) | set(eb)):
    if ea.get(name) != eb.get(name):
        print("  %s: %s against %s" % (name, ea.get(name), eb.get(name)))
PY
    exit 1
fi
echo "test-windows-release: the zip, the installer and the programs in them are the same bytes from both builds"
ls -l "$scratch/first/vantrel/build-windows/$name.zip" "$scratch/first/vantrel/build-windows/$name-setup.exe" |
    awk '{ print "  " $5 "  " $NF }' | sed "s|$scratch/first/vantrel/||"

xvfb-run -a -s "-screen 0 1024x768x24" tests/e2e/windows_install_test.sh \
    "$scratch/first/vantrel/build-windows/$name-setup.exe"
echo "test-windows-release: passed"
