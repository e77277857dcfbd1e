#!/usr/bin/env bash
# Runs examples/workflow with two jobs at a time into a temporary folder, three shards per
# tool (7 replicates in shares of 2, 2 and 3; a report of two window lengths at step 3), on the
# alignment as it is and gzip-compressed as archives hand it over, then compares the joined
# files with one run of each tool on the plain alignment, byte for byte.
# Usage: workflow_test.sh SNAKEMAKE BIN_DIR SOURCE_DIR
set -euo pipefail
snakemake=$1
bin=$2
src=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Snakemake keeps the workflow's sources in the user's cache folder: in the test's own instead.
export XDG_CACHE_HOME=$work/cache

alignment=$src/examples/skelby/alignment.fas
gzip -c "$alignment" >"$work/alignment.fas.gz"
skelby="-s 3 -w 40,7"
tindra="-l 50 -n 7 --seed 99"
# shellcheck disable=SC2086 # the options are words
"$bin/skelby" $skelby -o "$work/report.txt" "$alignment"
# shellcheck disable=SC2086
"$bin/tindra" $tindra -o "$work/replicates.fas" "$alignment"

for input in "$alignment" "$work/alignment.fas.gz"; do
  out=$work/out-$(basename "$input")
  "$snakemake" -j2 --quiet -s "$src/examples/workflow/Snakefile" --directory "$work" \
    --config alignment="$input" bin="$bin" out="$out" shards=3 skelby="$skelby" tindra="$tindra"
  cmp "$out/report.txt" "$work/report.txt"
  cmp "$out/replicates.fas" "$work/replicates.fas"
  # The shards were the workflow's own and are gone.
  [ ! -e "$out/shards" ] || [ -z "$(ls -A "$out/shards")" ]
done
echo "workflow: joined shards equal the single runs, from the plain and the gzip alignment"
