#!/usr/bin/env bash
# The README's GNU parallel recipe on 200 files and two "hosts" (local_ssh.sh stands in for ssh,
# so parallel treats them as two machines): every workbook must be byte for byte that of one
# vantrel-convert run over the same list, and the failures, summed from every shard's closing line
# in one place, must be those of the one run.
#
#   parallel_recipe_test.sh VANTREL_CONVERT EXAMPLES_DIR E2E_DATA_DIR
set -euo pipefail
convert=$(realpath "$1")
examples=$2
data=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data" "$work/one" "$work/reports" "$work/program"
# The program in a folder of its own, so that no Data.ini of the build is read; every host gets
# the same settings through --settings.
cp "$convert" "$work/program/vantrel-convert"
: >"$work/Data.ini"

# 200 sources: the examples over and over under names of their own, and every 40th one truncated.
sources=("$examples"/*.xml "$examples"/*.csv)
for i in $(seq -w 1 200); do
    source=${sources[$((10#$i % ${#sources[@]}))]}
    if [ $((10#$i % 40)) -eq 0 ]; then
        cp "$data/xml_truncated_inside_a_trace.xml" "$work/data/run $i.xml"
    else
        cp "$source" "$work/data/run $i.${source##*.}"
    fi
done
find "$work/data" -name '*.xml' -o -name '*.csv' | sort >"$work/files.txt"
[ "$(wc -l <"$work/files.txt")" -eq 200 ]
export PATH=$work/program:$PATH

# One process over the whole list.
status=0
mapfile -t files <"$work/files.txt"
vantrel-convert -k -y --settings "$work/Data.ini" -o "$work/one" "${files[@]}" 2>"$work/one.log" >/dev/null ||
    status=$?
[ "$status" -eq 1 ] || { echo "the one run exited $status"; cat "$work/one.log"; exit 1; }
expected=$(tail -n 1 "$work/one.log")

# The recipe, as the README gives it, with the stand-in for ssh.
printf '1/lab-pc-01\n1/lab-pc-02\n' >"$work/hosts.txt"
export VANTREL_TEST_SSH_LOG=$work/ssh.log
cd "$work"
parallel --will-cite --ssh "$here/local_ssh.sh" \
    --sshloginfile hosts.txt --joblog jobs.log -n 25 -a files.txt \
    vantrel-convert -k -y --settings "$work/Data.ini" -o "$work/reports" 2>runs.log >/dev/null || true
total=$(awk '$1 == "vantrel-convert:" && $3 == "converted," { c += $2; f += $4 }
             END { printf "vantrel-convert: %d converted, %d failed", c, f }' runs.log)

fail=0
[ "$total" = "$expected" ] || { echo "shards: $total; one run: $expected"; fail=1; }
[ "$(grep -c '^error: ' runs.log)" -eq 5 ] || { echo "not 5 failures named:"; cat runs.log; fail=1; }
for host in lab-pc-01 lab-pc-02; do
    grep -qx "$host" ssh.log || { echo "no shard ran on $host"; fail=1; }
done
[ "$(tail -n +2 jobs.log | wc -l)" -eq 8 ] || { echo "not 8 shards:"; cat jobs.log; fail=1; }
books=$(ls "$work/one" | wc -l)
[ "$books" -eq 195 ] || { echo "the one run wrote $books workbooks"; fail=1; }
diff -r "$work/one" "$work/reports" >/dev/null || { echo "the workbooks differ:"; diff -rq one reports; fail=1; }
[ "$fail" -eq 0 ] && echo "parallel recipe: $total, $books workbooks byte-identical to one run"
exit "$fail"
