#!/usr/bin/env bash
# Whole-program speed of tindra: bootstrap replicates of one alignment, timed side by side in
# one hyperfine run with PHYLIP's seqboot making as many replicates of the same alignment,
# and with cp copying a file of exactly tindra's output bytes (the floor for writing them).
#
# usage: bench/tindra/run.sh BUILD_DIR
# Sizes: SEQS (200), COLS (20000), REPS (100), RUNS (5).
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
seqs=${SEQS:-200}
cols=${COLS:-20000}
reps=${REPS:-100}
runs=${RUNS:-5}
tindra="$build/bin/tindra"
work="$build/bench-runs/tindra"
seqboot=/usr/lib/phylip/bin/seqboot

if [ ! -x "$seqboot" ] && [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
  echo "tindra bench: installing phylip for seqboot"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq phylip >/dev/null || true
fi

rm -rf "$work"
mkdir -p "$work/seqboot"
cd "$work"
python3 "$here/make_alignment.py" "$seqs" "$cols" aln.fas seqboot/infile
# The bytes cp copies: what tindra writes for this job.
"$tindra" -l "$cols" -n "$reps" -o same-bytes.fas aln.fas
echo "tindra bench: $reps replicates of $seqs x $cols, $(stat -c %s same-bytes.fas) bytes from tindra"

commands=(
  -n "tindra -n $reps" "'$tindra' -l $cols -n $reps -o out-tindra.fas aln.fas"
  -n "cp of the same bytes" "cp same-bytes.fas out-cp.fas"
)
if [ -x "$seqboot" ]; then
  # Menu answers: replicates, no progress report, plain terminal, accept, odd seed.
  printf 'R\n%s\n2\n0\nY\n5\n' "$reps" > seqboot/answers
  commands+=(-n "seqboot $reps replicates" "cd seqboot && '$seqboot' < answers > /dev/null")
else
  echo "tindra bench: seqboot is not installed (Debian package phylip); timing without it"
fi

hyperfine --style basic --runs "$runs" --warmup 1 \
  --prepare "rm -f out-tindra.fas out-cp.fas seqboot/outfile" \
  --export-markdown "$work/results.md" --export-json "$work/results.json" "${commands[@]}"
rm -f out-tindra.fas out-cp.fas same-bytes.fas seqboot/outfile
# Medians resist the other work on a shared machine better than means.
python3 - "$work/results.json" <<'PY'
import json, sys
results = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
tindra = next(v for k, v in results.items() if k.startswith("tindra"))
for name, median in results.items():
    print(f"median {median:8.3f} s  {median / tindra:6.2f} x tindra  {name}")
PY
echo "tindra bench: tables in $work/results.md and results.json"
