#!/usr/bin/env bash
# Reading a gzip-compressed alignment: the 1,000 x 30,000 alignment of quarvo.sh (about 30 MB)
# compressed with gzip -6, written back as FASTA by quarvo from the .gz, from zcat through a
# pipe (-), and by seqkit from the same .gz; beside them the two parts that the goal adds up
# (zcat alone, quarvo on the plain file), and the two gzip libraries decompressing the same file
# (zlib as the readers stream it, libdeflate whole), all in one side-by-side run.
# Usage: gzip.sh BUILD_DIR   (RUNS=N for another number of runs than 10)
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${RUNS:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for tool in hyperfine seqkit; do
  command -v "$tool" >/dev/null || { echo "installing what the comparison needs"; apt-get install -y -qq hyperfine seqkit >/dev/null; break; }
done

"$build/bench/make_alignment" --width 60 --seed 1 --gap-columns 0.01 "$work/in.fas" 1000 30000
gzip -6 -c "$work/in.fas" >"$work/in.fas.gz"
ls -l "$work/in.fas" "$work/in.fas.gz"

cd "$work"
quarvo=$build/bin/quarvo
compare=$build/bench/gunzip_compare
hyperfine --warmup 2 --runs "$runs" --export-markdown "$work/gzip.md" --export-json "$work/gzip.json" \
  -n "quarvo, plain file" "$quarvo -o plain.fas in.fas" \
  -n "zcat > /dev/null" "zcat in.fas.gz > /dev/null" \
  -n "quarvo, .gz" "$quarvo -o gz.fas in.fas.gz" \
  -n "zcat | quarvo -" "zcat in.fas.gz | $quarvo -f fasta -o pipe.fas -" \
  -n "seqkit seq, .gz" "seqkit seq -w 0 -o seqkit.fas in.fas.gz" \
  -n "zlib stream, decompress only" "$compare stream in.fas.gz" \
  -n "libdeflate whole, decompress only" "$compare libdeflate in.fas.gz"
cat "$work/gzip.md"
cmp plain.fas gz.fas
cmp plain.fas pipe.fas

# The goal: quarvo on the .gz costs at most 1.3 x (zcat alone + quarvo on the plain file).
python3 - "$work/gzip.json" <<'PY'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
def mean(n): return r[n]["mean"]
def median(n): return r[n]["median"]
for what, f in (("mean", mean), ("median", median)):
    parts = f("zcat > /dev/null") + f("quarvo, plain file")
    print(f"{what}: quarvo .gz / (zcat + plain) = {f('quarvo, .gz') / parts:.2f}, "
          f"zcat | quarvo - / (zcat + plain) = {f('zcat | quarvo -') / parts:.2f}, "
          f"libdeflate / zlib (decompress only) = {f('libdeflate whole, decompress only') / f('zlib stream, decompress only'):.2f}")
PY
for f in in.fas in.fas.gz; do /usr/bin/time -f "quarvo $f: %e s, peak %M KB" "$quarvo" -o out.fas "$f"; done
/usr/bin/time -f "zcat | quarvo -: %e s, peak %M KB of quarvo" sh -c "zcat in.fas.gz | $quarvo -f fasta -o out.fas -" 2>&1
for how in stream libdeflate; do /usr/bin/time -f "$how: %e s, peak %M KB" "$compare" "$how" in.fas.gz >/dev/null; done
