#!/usr/bin/env bash
# Runs every benchmark: the Google Benchmark programs of the hot loops, then every
# whole-program comparison as one table (bench/compare.sh). The scripts of each tool
# (bench/<tool>/*.sh) look closer at one of them. Usage: run.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
for b in "$build"/bench/*_bench; do
  [ -x "$b" ] && "$b"
done
bash "$here/compare.sh" "$build"
