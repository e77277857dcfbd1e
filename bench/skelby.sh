#!/usr/bin/env bash
# Skelby against the literal form of its measure, side by side in one hyperfine run per case,
# with the peak memory of each:
#   bench/skelby.sh [BUILD_DIR] [RUNS]
# (a) 50 sequences x 30,000 columns, window 200, step 1;
# (b) 200 sequences x 5,000 columns, window 100, step 10.
# Both programs write the same bytes (tests/skelby checks it); here they write to /dev/null, so
# that the disk does not blur the comparison. The literal form of (a) takes minutes.
set -euo pipefail
build=${1:-build}
runs=${2:-1}
bin=$(cd "$build/bin" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bin/skelby_make_alignment" 50 30000 1 "$work/a.fas"
"$bin/skelby_make_alignment" 200 5000 2 "$work/b.fas"
declare -A args=([a]="-s 1 -w 200" [b]="-s 10 -w 100")

# Each run also leaves its peak memory (KB) in a file, through /usr/bin/time.
for c in a b; do
  hyperfine --runs "$runs" --export-markdown "$work/$c.md" \
    -n "skelby ($c)" "/usr/bin/time -f %M -o $work/skelby-$c.mem $bin/skelby ${args[$c]} -o /dev/null $work/$c.fas" \
    -n "literal ($c)" "/usr/bin/time -f %M -o $work/literal-$c.mem $bin/skelby_literal ${args[$c]} -o /dev/null $work/$c.fas"
  cat "$work/$c.md"
  echo "peak memory ($c): skelby $(cat "$work/skelby-$c.mem") KB, literal $(cat "$work/literal-$c.mem") KB"
done
