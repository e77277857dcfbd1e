#!/usr/bin/env bash
# Runs every tool headless on the bundled examples; each tool's run is examples/<tool>/demo.sh,
# called with the folder of the built programs and a folder for the results.
set -euo pipefail
bin=$(cd "$1" && pwd)
top=$(cd "$(dirname "$0")/.." && pwd)
out="$top/out/demo"
mkdir -p "$out"
for script in "$top"/examples/*/demo.sh; do
  tool=$(basename "$(dirname "$script")")
  echo "== $tool"
  mkdir -p "$out/$tool"
  (cd "$(dirname "$script")" && bash ./demo.sh "$bin" "$out/$tool")
done
echo "Demo results are in $out"
