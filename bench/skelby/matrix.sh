#!/usr/bin/env bash
# Whole-program speed and memory of skelby --matrix on 2,000 sequences x 30,000 columns on every
# core, side by side in one hyperfine run with cp of the matrix it writes (the floor: writing
# those bytes at all), for the long table and the square PHYLIP matrix, to a file on disk.
# Prints hyperfine's table, the ratio to cp and the peak memory of each run.
# Usage: matrix.sh BUILD_DIR. Runs per command: RUNS (3); sequences and columns: SEQS, COLUMNS.
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${RUNS:-3}
seqs=${SEQS:-2000}
columns=${COLUMNS:-30000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/make_alignment" --seed 7 "$work/in.fas" "$seqs" "$columns"
echo "input: $seqs sequences x $columns columns, $(stat -c %s "$work/in.fas") bytes; $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
for format in tsv phy; do
  "$build/bin/skelby" --matrix "$work/ref.$format" "$work/in.fas"
  hyperfine --runs "$runs" --warmup 1 --export-json "$work/$format.json" --export-markdown "$work/$format.md" \
    -n "skelby --matrix .$format" "/usr/bin/time -f %M -o $work/skelby-$format.mem $build/bin/skelby --matrix $work/out.$format $work/in.fas" \
    -n "cp of the matrix" "/usr/bin/time -f %M -o $work/cp-$format.mem cp $work/ref.$format $work/copy.$format" >/dev/null
  cat "$work/$format.md"
  python3 -c "import json,sys; r=json.load(open(sys.argv[1]))['results']; print('ratio to cp: %.2f' % (r[0]['mean'] / r[1]['mean']))" "$work/$format.json"
  echo "matrix: $(stat -c %s "$work/ref.$format") bytes; peak memory: skelby $(cat "$work/skelby-$format.mem") KB, cp $(cat "$work/cp-$format.mem") KB"
done
