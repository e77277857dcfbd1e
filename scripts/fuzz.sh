#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/*_fuzz.cpp) with clang and runs them. Everything a run
# makes, the growing corpora and any finding (crash-*, slow-unit-*, timeout-*, oom-*, leak-*),
# stays in the fuzz build folder, never in the tree.
#   scripts/fuzz.sh                  every target for 15 s each (the smoke run CI makes)
#   scripts/fuzz.sh NAME [SECONDS]   one target, 600 s unless told
# Seeds, where a target has them, are in fuzz/seeds/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_FUZZ:-build-fuzz}

if [ $# -ge 1 ]; then
  targets=("$1")
  seconds=${2:-600}
else
  targets=()
  for f in fuzz/*_fuzz.cpp; do targets+=("$(basename "$f" .cpp)"); done
  seconds=15
fi

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DKT_FUZZ=ON -DKT_GUI=OFF -DKT_BENCH=OFF -DKT_WERROR=ON >/dev/null
cmake --build "$build" --target "${targets[@]}"

mkdir -p "$build/findings"
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus"
  dirs=("$corpus")
  [ -d "fuzz/seeds/$t" ] && dirs+=("fuzz/seeds/$t")
  echo "fuzz: $t for ${seconds} s"
  "$build/fuzz/$t" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$build/findings/$t-" \
    "${dirs[@]}" 2>"$build/$t.log" || { tail -40 "$build/$t.log"; echo "fuzz: $t found a fault (see $build/findings)"; exit 1; }
  grep -E '^stat::number_of_executed_units' "$build/$t.log" || true
done
echo "fuzz: ${#targets[@]} targets ran clean"
