#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/*_fuzz.cpp) with clang and runs them. Everything a run
# makes, the growing corpora and any finding (crash-*, slow-unit-*, timeout-*, oom-*, leak-*),
# stays in the fuzz build folder, never in the tree.
#   scripts/fuzz.sh                  every target: the kept corpus replayed, then 15 s of fuzzing
#                                    (the run CI makes)
#   scripts/fuzz.sh NAME [SECONDS]   one target, 600 s unless told
#   scripts/fuzz.sh --keep NAME...   the corpus a run grew, minimised together with the kept one
#                                    into fuzz/corpus/NAME/ (only inputs that add coverage)
# Seeds are in fuzz/seeds/<target>/, kept corpora in fuzz/corpus/<target>/, and the tokens of
# each format in fuzz/dict/<target>.dict. A run stops on a hang of 5 s or 2 GB of memory.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_FUZZ:-build-fuzz}
limits=(-timeout=5 -rss_limit_mb=2048)

keep=0
[ "${1:-}" = "--keep" ] && keep=1 && shift
if [ $keep = 1 ] || [ $# -eq 0 ]; then
  targets=("$@")
  seconds=15
else
  targets=("$1")
  seconds=${2:-600}
fi
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/*_fuzz.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DKT_FUZZ=ON -DKT_GUI=OFF -DKT_BENCH=OFF -DKT_WERROR=ON >/dev/null
cmake --build "$build" --target "${targets[@]}"

# The kept corpus and the seeds of a target, those that exist.
inputs() {
  local d
  for d in "fuzz/corpus/$1" "fuzz/seeds/$1"; do [ -d "$d" ] && echo "$d"; done
  return 0
}

mkdir -p "$build/findings"
for t in "${targets[@]}"; do
  fuzzer="$build/fuzz/$t"
  mapfile -t kept < <(inputs "$t")
  if [ $keep = 1 ]; then
    mkdir -p "fuzz/corpus/$t"
    merged="$build/merged/$t"
    rm -rf "$merged" && mkdir -p "$merged"
    "$fuzzer" -merge=1 "${limits[@]}" "$merged" "${kept[@]}" "$build/corpus/$t" 2>"$build/$t-merge.log"
    rm -rf "fuzz/corpus/$t" && mv "$merged" "fuzz/corpus/$t"
    echo "fuzz: $t keeps $(find "fuzz/corpus/$t" -type f | wc -l) inputs ($(du -sh "fuzz/corpus/$t" | cut -f1))"
    continue
  fi
  dict=()
  [ -f "fuzz/dict/$t.dict" ] && dict=(-dict="fuzz/dict/$t.dict")
  if [ ${#kept[@]} -gt 0 ]; then
    # Every kept input once, in order: quick, and the same every time.
    "$fuzzer" -runs=0 "${limits[@]}" "${dict[@]}" -artifact_prefix="$build/findings/$t-" "${kept[@]}" \
      2>"$build/$t-replay.log" || {
      tail -40 "$build/$t-replay.log"
      echo "fuzz: $t fails on a kept input (see $build/findings)"
      exit 1
    }
    echo "fuzz: $t replayed its $(find "${kept[@]}" -type f | wc -l) kept inputs"
  fi
  corpus="$build/corpus/$t"
  mkdir -p "$corpus"
  echo "fuzz: $t for ${seconds} s"
  "$fuzzer" -max_total_time="$seconds" "${limits[@]}" "${dict[@]}" -print_final_stats=1 \
    -artifact_prefix="$build/findings/$t-" "$corpus" "${kept[@]}" 2>"$build/$t.log" || {
    tail -40 "$build/$t.log"
    echo "fuzz: $t found a fault (see $build/findings)"
    exit 1
  }
  grep -E '^stat::number_of_executed_units' "$build/$t.log" || true
done
[ $keep = 1 ] || echo "fuzz: ${#targets[@]} targets ran clean"
