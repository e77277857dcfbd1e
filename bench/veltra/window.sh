#!/usr/bin/env bash
# Veltra's window on 1,000 sequences of 10,000 columns with 10,000 binding sites and 2,000
# windows: the time from pressing "Annotate" to the first paint of the view, the time to scroll
# and paint, and the peak memory of the whole run. Usage: window.sh BUILD_DIR.
# Sizes: SEQS (1000), COLS (10000), SITES (10000).
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
program="$build/bench/veltra_window_paint"
if [ ! -x "$program" ]; then
  echo "veltra window: not built (no window in this build)"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/make_alignment" --seed 1 "$work/aln.fas" "${SEQS:-1000}" "${COLS:-10000}"
python3 "$here/make_inputs.py" --sites "${SITES:-10000}" "$work/aln.fas" "$work/scores.txt" "$work/sites.txt"
/usr/bin/time -f "peak memory: %M KB" "$program" "$work/aln.fas" "$work/scores.txt" "$work/sites.txt"
