#!/usr/bin/env bash
# Runs every benchmark: the Google Benchmark programs, then each tool's whole-program script
# (bench/<tool>/<tool>.sh). Usage: run.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
for b in "$build"/bench/*_bench; do
  [ -x "$b" ] && "$b"
done
for script in "$here"/*/*.sh; do
  echo "== $script"
  bash "$script" "$build"
done
