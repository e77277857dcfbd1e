#!/usr/bin/env bash
# Whole-program speed and memory of veltra: 1,000 sequences x 10,000 columns with 10,000 binding
# sites in 5 sets and 2,000 windows, annotated and written as RTF; and side by side in the same
# hyperfine run, veltra and BoxShade (Debian boxshade) on the first 149 sequences, the most that
# BoxShade takes, each writing RTF. Speeds are compared per character of alignment shown.
# Usage: veltra.sh BUILD_DIR. Sizes: SEQS (1000), COLS (10000), SITES (10000), WINDOWS (2000),
# RUNS (5).
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
seqs=${SEQS:-1000}
cols=${COLS:-10000}
sites=${SITES:-10000}
windows=${WINDOWS:-2000}
runs=${RUNS:-5}
few=149
veltra="$build/bin/veltra"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! command -v boxshade >/dev/null || ! command -v hyperfine >/dev/null; then
  echo "installing what the comparison needs"
  apt-get install -y -qq hyperfine boxshade >/dev/null || true
fi

cd "$work"
"$build/bench/make_alignment" --seed 1 --gap-columns 0.05 big.fas "$seqs" "$cols"
python3 "$here/make_inputs.py" --sites "$sites" --sets 5 --windows "$windows" big.fas scores.txt sites.txt
# The first 149 sequences, as FASTA for veltra and as Clustal for BoxShade.
awk -v n=$few '/^>/ { k++ } k <= n' big.fas > few.fas
python3 "$here/make_inputs.py" --sites $((sites * few / seqs)) --sets 5 --windows "$windows" few.fas \
  few-scores.txt few-sites.txt
python3 "$here/to_clustal.py" few.fas few.aln

"$veltra" -o big.rtf big.fas scores.txt sites.txt
"$veltra" --text -o big.txt big.fas scores.txt sites.txt
/usr/bin/time -f "%M" -o big.mem "$veltra" -o big.rtf big.fas scores.txt sites.txt
rtf=$(stat -c %s big.rtf)
text=$(stat -c %s big.txt)
peak=$(($(cat big.mem) * 1024))
echo "veltra $seqs x $cols: RTF $rtf bytes, plain text $text bytes (RTF/text $(python3 -c "print(f'{$rtf/$text:.2f}')"))," \
  "peak memory $peak bytes (peak/RTF $(python3 -c "print(f'{$peak/$rtf:.2f}')"))"

commands=(
  -n "veltra $seqs x $cols" "'$veltra' -o out-big.rtf big.fas scores.txt sites.txt"
  -n "veltra $few x $cols" "'$veltra' -o out-few.rtf few.fas few-scores.txt few-sites.txt"
)
if command -v boxshade >/dev/null; then
  commands+=(-n "boxshade $few x $cols" "boxshade -in=few.aln -out=out-box.rtf -dev=4 -def -dna > /dev/null")
else
  echo "boxshade is not installed (Debian package boxshade); timing without it"
fi
hyperfine --runs "$runs" --warmup 1 --export-json results.json "${commands[@]}"
# Medians resist the other work on a shared machine better than means.
python3 - results.json "$seqs" "$few" "$cols" <<'PY'
import json, sys
results = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
seqs, few, cols = (int(a) for a in sys.argv[2:])
per_char = {}
for name, median in results.items():
    n = seqs if name.startswith(f"veltra {seqs} ") else few
    per_char[name] = median / (n * cols) * 1e9
    print(f"{name:28} median {median * 1000:9.1f} ms   {per_char[name]:7.2f} ns per alignment character")
box = per_char.get(f"boxshade {few} x {cols}")
if box:
    for name, ns in per_char.items():
        if name.startswith("veltra"):
            print(f"{name} is {box / ns:.1f} x boxshade's speed per character")
PY
