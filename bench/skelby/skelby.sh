#!/usr/bin/env bash
# Whole-program speed of skelby against the literal form of its measure (skelby_literal: each
# window summed position by position, every value printed by the general conversion, the
# report held whole), side by side in one hyperfine run per case, with the peak memory of
# each run:
#   (a) 50 sequences x 30,000 columns, window 200, step 1;
#   (b) 200 sequences x 5,000 columns, window 100, step 10.
# Both write the same bytes (tests/skelby checks it); here they write to /dev/null, so that the
# disk does not blur the comparison. The literal form of (a) takes minutes.
# Usage: skelby.sh BUILD_DIR. Runs per command: RUNS (1).
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${RUNS:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

command -v hyperfine >/dev/null || { echo "installing what the comparison needs"; apt-get install -y -qq hyperfine >/dev/null; }

"$build/bench/make_alignment" --seed 1 "$work/a.fas" 50 30000
"$build/bench/make_alignment" --seed 2 "$work/b.fas" 200 5000
declare -A args=([a]="-s 1 -w 200" [b]="-s 10 -w 100")

for c in a b; do
  hyperfine --runs "$runs" --export-markdown "$work/$c.md" \
    -n "skelby ($c)" "/usr/bin/time -f %M -o $work/skelby-$c.mem $build/bin/skelby ${args[$c]} -o /dev/null $work/$c.fas" \
    -n "literal ($c)" "/usr/bin/time -f %M -o $work/literal-$c.mem $build/bench/skelby_literal ${args[$c]} -o /dev/null $work/$c.fas"
  cat "$work/$c.md"
  echo "peak memory ($c): skelby $(cat "$work/skelby-$c.mem") KB, literal $(cat "$work/literal-$c.mem") KB"
done
