#!/usr/bin/env bash
# What cutting a job into shards costs. Side by side in one hyperfine run per tool: the single
# run, the same job as SHARDS shards one after the other, and the shards two at a time (as two
# cores or two cluster nodes would run them); for Skelby also the single run on two threads.
# Every shard runs on one thread, so the user + system time is the job's total CPU time, and
# its excess over the single run's is the overhead of sharding.
#   (a) skelby: 100 sequences x 40,000 columns, step 1, windows 100 and 500 (a report of 9.5 GB);
#   (b) tindra: 40,000 replicates of 10,000 columns of 50 sequences (20 GB).
# A shard has a fixed cost (starting, reading the alignment, first touching its working memory),
# so the overhead shrinks as the job grows; these jobs take some 15 and 4 CPU seconds.
# Once before timing, the shards' output joined is compared with the single run's, as streams.
# The timed runs write to /dev/null, so that the disk does not blur the comparison.
# Usage: shards.sh BUILD_DIR. Runs per command: RUNS (3). Shards: SHARDS (8).
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${RUNS:-3}
shards=${SHARDS:-8}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/make_alignment" --seed 1 "$work/a.fas" 100 40000
"$build/bench/make_alignment" --seed 2 "$work/b.fas" 50 10000
declare -A run=(
  [skelby]="$build/bin/skelby -j 1 -s 1 -w 100,500"
  [tindra]="$build/bin/tindra -l 10000 -n 40000"
)
declare -A input=([skelby]=$work/a.fas [tindra]=$work/b.fas)

for tool in skelby tindra; do
  cmd=${run[$tool]}
  in=${input[$tool]}
  cmp <($cmd "$in") <(for k in $(seq "$shards"); do $cmd --shard "$k/$shards" "$in"; done)
  echo "$tool: $shards shards joined = the single run"

  extra=()
  [ "$tool" = skelby ] && extra=(-n "single run, 2 threads" "${cmd/-j 1/-j 2} -o /dev/null $in")
  hyperfine --runs "$runs" --export-json "$work/$tool.json" \
    -n "single run" "$cmd -o /dev/null $in" \
    -n "$shards shards, one after the other" \
    "for k in \$(seq $shards); do $cmd --shard \$k/$shards -o /dev/null $in; done" \
    -n "$shards shards, two at a time" \
    "seq $shards | xargs -P 2 -I{} $cmd --shard {}/$shards -o /dev/null $in" \
    "${extra[@]}" >/dev/null
  # Wall and CPU time of each, the CPU time against the single run's.
  python3 - "$work/$tool.json" "$tool" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
single = results[0]["user"] + results[0]["system"]
print(f"{sys.argv[2]}: {'command':<32} {'wall s':>8} {'CPU s':>8} {'CPU vs single':>14}")
for r in results:
    cpu = r["user"] + r["system"]
    print(f"{sys.argv[2]}: {r['command']:<32} {r['mean']:8.3f} {cpu:8.3f} {100 * (cpu / single - 1):+13.1f}%")
PY
done
