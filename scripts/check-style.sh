#!/usr/bin/env bash
# Checks the C++ sources: every file against .clang-format, the changed files with clang-tidy
# (.clang-tidy, tests/.clang-tidy). scripts/test.sh runs it after the tests.
#
#   scripts/check-style.sh [--fix] [BUILD_DIR]
#
# BUILD_DIR (default build) holds the compile_commands.json that clang-tidy reads; CMake writes
# it on configuring. --fix rewrites the files clang-format would change instead of failing.
#
# The changed files are those that differ from a base commit, uncommitted and untracked ones
# included. The base is, in this order:
#   - VANTREL_CHECK_BASE, when set (a commit or ref);
#   - on a branch: where it leaves main (origin/main, else main), so a branch is checked for
#     all that it changes;
#   - on main itself (a clean clone in CI): the last commit's first parent, so a merge is
#     checked for all that it brings in;
#   - with no parent at hand (a shallow clone, the first commit): none, and every file is
#     checked.
set -euo pipefail
cd "$(dirname "$0")/.."

fix=0
build=build
for arg in "$@"; do
    case $arg in
    --fix) fix=1 ;;
    -h | --help) sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "check-style: unknown option $arg" >&2; exit 2 ;;
    *) build=$arg ;;
    esac
done

# The versions the configuration is written for (Debian 12's); the unversioned names elsewhere.
pick() { # versioned plain
    if command -v "$1" >/dev/null; then echo "$1"; else echo "$2"; fi
}
clang_format=${CLANG_FORMAT:-$(pick clang-format-14 clang-format)}
clang_tidy=${CLANG_TIDY:-$(pick clang-tidy-14 clang-tidy)}

# Our C++ sources below the folders that hold code; generated tables (*.inc) are not formatted.
sources() {
    grep -E '^(src|tests|bench|fuzz)/.*\.(cpp|h)$' || true
}

status=0

# Formatting: every file, as it takes a second or two.
in_git=0
git rev-parse --is-inside-work-tree >/dev/null 2>&1 && in_git=1
if [ $in_git = 1 ]; then
    mapfile -t all < <({ git ls-files; git ls-files --others --exclude-standard; } | sources | sort -u)
else
    mapfile -t all < <(find src tests bench fuzz -type f | sources | sort)
fi
if [ $fix = 1 ]; then
    "$clang_format" -i "${all[@]}"
elif ! "$clang_format" --dry-run --Werror "${all[@]}"; then
    echo "check-style: the files above are not formatted; scripts/check-style.sh --fix formats them" >&2
    status=1
fi

# clang-tidy: the changed files.
base=${VANTREL_CHECK_BASE:-}
if [ -z "$base" ] && [ $in_git = 1 ]; then
    main_ref=""
    for ref in origin/main main; do
        if git rev-parse --verify --quiet "$ref^{commit}" >/dev/null; then
            main_ref=$ref
            break
        fi
    done
    head=$(git rev-parse HEAD)
    fork=""
    [ -n "$main_ref" ] && fork=$(git merge-base HEAD "$main_ref" 2>/dev/null || true)
    if [ -n "$fork" ] && [ "$fork" != "$head" ]; then
        base=$fork
    elif git rev-parse --verify --quiet "HEAD^1^{commit}" >/dev/null; then
        base=$(git rev-parse HEAD^1)
    fi
fi
if [ -n "$base" ]; then
    mapfile -t changed < <({
        git diff --name-only --diff-filter=d "$base" --
        git ls-files --others --exclude-standard
    } | sources | sort -u)
    echo "check-style: clang-tidy on ${#changed[@]} file(s) changed since $(git rev-parse --short "$base")" >&2
else
    changed=("${all[@]}")
    echo "check-style: no base commit at hand: clang-tidy on every file" >&2
fi

database=$build/compile_commands.json
if [ ${#changed[@]} -gt 0 ]; then
    if [ ! -f "$database" ]; then
        echo "check-style: $database is missing: configure the build first" >&2
        exit 1
    fi
    # A header is checked through a source of the build that includes it (Ninja's record of
    # the last build says which), so that it gets that source's flags; its findings are shown
    # as the header's. Sources the build does not compile (the desktop window's in a build
    # without it), and headers no built source includes, cannot be checked.
    # The build reaches src/FOLDER's headers through its view, BUILD/src/include-views/FOLDER/FOLDER
    # (a link to the folder), and the record names them so.
    deps=$(ninja -C "$build" -t deps 2>/dev/null || true)
    views="$(cd "$build" && pwd)/src/include-views/"
    includer() { # header
        awk -v root="$PWD/" -v header="$PWD/$1" -v views="$views" '
            /^[^ ]/ { source = ""; next }
            source == "" { source = substr($1, length(root) + 1); ours = index($1, root) == 1 && source ~ /^(src|tests|bench|fuzz)\//; next }
            {
                path = $1
                if (index(path, views) == 1) { path = substr(path, length(views) + 1); sub(/^[^\/]+\//, "", path); path = root "src/" path }
            }
            ours && path == header { print source; exit }' <<<"$deps"
    }
    tidy=()
    for file in "${changed[@]}"; do
        if [[ $file == *.h ]]; then
            source=$(includer "$file")
        elif grep -qF "\"file\": \"$PWD/$file\"" "$database"; then
            source=$file
        else
            source=""
        fi
        if [ -n "$source" ]; then
            tidy+=("$source")
        else
            echo "check-style: $file is not in this build: not checked by clang-tidy" >&2
        fi
    done
    [ ${#tidy[@]} -eq 0 ] || mapfile -t tidy < <(printf '%s\n' "${tidy[@]}" | sort -u)
    # One process per file; a file's report is printed whole, and only when it has findings.
    if [ ${#tidy[@]} -gt 0 ] &&
        ! printf '%s\0' "${tidy[@]}" | xargs -0 -n 1 -P "$(nproc)" bash -c '
            report=$("$0" -p "$1" --quiet "$2" 2>&1) && exit 0
            printf "%s\n" "$report" | grep -v "warnings\{0,1\} generated\.$" >&2
            exit 1' "$clang_tidy" "$build"; then
        echo "check-style: clang-tidy found the faults above" >&2
        status=1
    fi
fi
exit $status
