#!/usr/bin/env bash
# What the huge-page heap that a headless run restarts itself with gains: each tool on a large
# input as it starts (the restart on), side by side with the same run where
# GLIBC_TUNABLES=glibc.malloc.hugetlb=0 turns it off. Usage: hugepages.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bin=$build/bin
off="env GLIBC_TUNABLES=glibc.malloc.hugetlb=0"

"$build/bench/make_alignment" --width 60 --seed 1 "$work/big.fas" 3000 100000
"$build/bench/make_alignment" --width 60 --seed 2 "$work/wide.fas" 200 100000
python3 "$here/pellow/make_input.py" "$work/gel.bmp" 6000 6000
ls -l "$work/big.fas" "$work/wide.fas" "$work/gel.bmp"
echo "transparent huge pages: $(cat /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null || echo unknown)"

cd "$work"
compare() {
  local name=$1 command=$2
  hyperfine -N --warmup 1 --runs 10 --export-markdown "$work/$name.md" \
    -n "$name, huge pages" "$command" -n "$name, off" "$off $command"
}
compare "quarvo to FASTA" "$bin/quarvo -f fasta -o out.fas big.fas"
compare "quarvo -g to NEXUS" "$bin/quarvo -g -o out.nex big.fas"
compare "tindra, one replicate" "$bin/tindra -l 100000 -o out.rep big.fas"
compare "skelby, one window" "$bin/skelby -w 100000 -s 100000 -o out.txt wide.fas"
compare "pellow, framed" "$bin/pellow --frame-size 20 --minor -o out.bmp gel.bmp"
cat "$work"/*.md
