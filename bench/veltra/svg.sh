#!/usr/bin/env bash
# Large figures as SVG: veltra writes the picture of 250 and of 1,000 sequences x 10,000 columns
# (binding sites in proportion, 2,000 windows), and rsvg-convert draws each, side by side in one
# hyperfine run per program. Time per alignment character that stays level from the small case
# to the large one says the cost grows with the view alone. The elements of each picture are
# counted too: rsvg-convert loads at most a million. Last, Chromium opens the large picture and
# takes a screenshot of it, as a reader opens a figure in a browser.
# Usage: svg.sh BUILD_DIR. RUNS (3), ZOOM (the scale the pictures are drawn at, 0.1).
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
runs=${RUNS:-3}
zoom=${ZOOM:-0.1}
cols=10000
veltra="$build/bin/veltra"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

sizes=(250 1000)
for n in "${sizes[@]}"; do
  "$build/bench/make_alignment" --seed 1 --gap-columns 0.05 "a$n.fas" "$n" "$cols"
  python3 "$here/make_inputs.py" --sites $((10 * n)) --sets 5 --windows 2000 "a$n.fas" "s$n.txt" "t$n.txt"
  "$veltra" -o "a$n.svg" "a$n.fas" "s$n.txt" "t$n.txt"
  echo "$n x $cols: $(stat -c %s "a$n.svg") bytes, $(grep -c '^<text' "a$n.svg") texts," \
    "$(grep -c '^<rect' "a$n.svg") rectangles"
done

write=() draw=()
for n in "${sizes[@]}"; do
  write+=(-n "veltra svg $n x $cols" "'$veltra' -o out$n.svg a$n.fas s$n.txt t$n.txt")
  draw+=(-n "rsvg-convert $n x $cols" "rsvg-convert -z $zoom -o a$n.png a$n.svg")
done
hyperfine --runs "$runs" --warmup 1 --export-json write.json "${write[@]}"
hyperfine --runs "$runs" --export-json draw.json "${draw[@]}"
python3 - write.json draw.json "$cols" <<'PY'
import json, sys
cols = int(sys.argv[3])
for path in sys.argv[1:3]:
    results = json.load(open(path))["results"]
    per_char = []
    for r in results:
        seqs = int(r["command"].split()[-3])
        per_char.append(r["median"] / (seqs * cols) * 1e9)
        print(f"{r['command']:28} median {r['median'] * 1000:10.1f} ms   {per_char[-1]:8.2f} ns per alignment character")
    print(f"  large / small per character: {per_char[-1] / per_char[0]:.2f}")
PY
# --no-sandbox: the benchmark may run as root, where Chromium's sandbox refuses to start.
hyperfine --runs "$runs" -n "chromium opens ${sizes[-1]} x $cols" \
  "chromium --headless --no-sandbox --disable-gpu --window-size=1400,900 --screenshot=$work/shot.png file://$work/a${sizes[-1]}.svg"
