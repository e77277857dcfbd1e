#!/usr/bin/env bash
# Whole-program comparison on a 1,000 x 30,000 alignment (about 30 MB): quarvo reading it,
# removing gap-only columns and writing NEXUS, then FASTA, side by side with cp of the same
# bytes (the input/output floor), EMBOSS seqret and seqmagick doing the same conversions.
# Usage: quarvo.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for tool in hyperfine seqret seqmagick; do
  command -v "$tool" >/dev/null || { echo "installing what the comparison needs"; apt-get install -y -qq hyperfine emboss seqmagick >/dev/null; break; }
done

"$build/bench/make_alignment" --width 60 --seed 1 --gap-columns 0.01 "$work/in.fas" 1000 30000
"$build/bin/quarvo" -g -o "$work/floor.nex" "$work/in.fas"
ls -l "$work/in.fas" "$work/floor.nex"

cd "$work"
hyperfine --warmup 2 --runs 10 --export-markdown "$work/nexus.md" \
  -n "cp (same bytes)" "cp floor.nex cp.nex" \
  -n "quarvo -g to NEXUS" "$build/bin/quarvo -g -o out.nex in.fas" \
  -n "seqret to NEXUS" "seqret -auto -sequence in.fas -outseq seqret.nex -osformat nexusnon" \
  -n "seqmagick to NEXUS" "seqmagick convert --output-format nexus --alphabet dna in.fas seqmagick.nex"
hyperfine --warmup 2 --runs 10 --export-markdown "$work/fasta.md" \
  -n "cp (same bytes)" "cp in.fas cp.fas" \
  -n "quarvo to FASTA" "$build/bin/quarvo -o out.fas in.fas" \
  -n "seqret to FASTA" "seqret -auto -sequence in.fas -outseq seqret.fas -osformat fasta" \
  -n "seqmagick to FASTA" "seqmagick convert in.fas seqmagick.fas"
cat "$work/nexus.md" "$work/fasta.md"
for f in out.nex out.fas; do /usr/bin/time -f "quarvo $f: %e s, peak %M KB" "$build/bin/quarvo" -g -o "$f" in.fas; done
