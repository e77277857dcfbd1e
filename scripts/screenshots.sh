#!/usr/bin/env bash
# Renders every tool's window offscreen, after a representative action on examples/, to
# docs/screenshots/<tool>.png (shown in the README). Usage: screenshots.sh [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
cmake --build "$build" --target screenshots
mkdir -p "$top/docs/screenshots"
QT_QPA_PLATFORM=offscreen "$build/bin/screenshots" "$top/examples" "$top/docs/screenshots"
