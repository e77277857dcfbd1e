#!/usr/bin/env bash
# Whole-program speed of tindra: bootstrap replicates of one alignment, timed side by side in
# one hyperfine run with PHYLIP's seqboot making as many replicates of the same alignment,
# and with cp copying a file of exactly tindra's output bytes (the floor for writing them).
# Usage: tindra.sh BUILD_DIR. Sizes: SEQS (200), COLS (20000), REPS (100), RUNS (5).
set -euo pipefail
build=$(cd "$1" && pwd)
seqs=${SEQS:-200}
cols=${COLS:-20000}
reps=${REPS:-100}
runs=${RUNS:-5}
tindra="$build/bin/tindra"
seqboot=/usr/lib/phylip/bin/seqboot
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ ! -x "$seqboot" ] || ! command -v hyperfine >/dev/null; then
  echo "installing what the comparison needs"
  apt-get install -y -qq hyperfine phylip >/dev/null || true
fi

cd "$work"
mkdir seqboot
"$build/bench/make_alignment" --seed 1 aln.fas "$seqs" "$cols"
# seqboot reads sequential PHYLIP: a count line, then a name of ten characters and the sequence.
awk -v n="$seqs" -v c="$cols" 'BEGIN { print n, c } /^>/ { name = sprintf("s%-9d", ++i); next } { print name $0 }' \
  aln.fas > seqboot/infile
# The bytes cp copies: what tindra writes for this job.
"$tindra" -l "$cols" -n "$reps" -o same-bytes.fas aln.fas
echo "tindra: $reps replicates of $seqs x $cols, $(stat -c %s same-bytes.fas) bytes"

commands=(
  -n "tindra -n $reps" "'$tindra' -l $cols -n $reps -o out-tindra.fas aln.fas"
  -n "cp (same bytes)" "cp same-bytes.fas out-cp.fas"
)
if [ -x "$seqboot" ]; then
  # Menu answers: replicates, no progress report, plain terminal, accept, odd seed.
  printf 'R\n%s\n2\n0\nY\n5\n' "$reps" > seqboot/answers
  commands+=(-n "seqboot $reps replicates" "cd seqboot && '$seqboot' < answers > /dev/null")
else
  echo "seqboot is not installed (Debian package phylip); timing without it"
fi

hyperfine --runs "$runs" --warmup 1 --prepare "rm -f out-tindra.fas out-cp.fas seqboot/outfile" \
  --export-markdown results.md --export-json results.json "${commands[@]}"
cat results.md
# Medians resist the other work on a shared machine better than means.
python3 - results.json <<'PY'
import json, sys
results = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
tindra = next(v for k, v in results.items() if k.startswith("tindra"))
for name, median in results.items():
    print(f"median {median:8.3f} s  {median / tindra:6.2f} x tindra  {name}")
PY
