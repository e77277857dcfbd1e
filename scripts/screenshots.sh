#!/usr/bin/env bash
# Renders every tool's window offscreen, after a representative action on examples/, to
# docs/screenshots/<tool>.png (shown in the README), Veltra's RTF in blocks of 60 columns as
# LibreOffice lays it out, to docs/screenshots/veltra-rtf.png, and Veltra's SVG in blocks of 60
# columns with its key as rsvg-convert draws it, to docs/screenshots/veltra-svg.png.
# Usage: screenshots.sh [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
cmake --build "$build" --target screenshots
mkdir -p "$top/docs/screenshots"
QT_QPA_PLATFORM=offscreen "$build/bin/screenshots" "$top/examples" "$top/docs/screenshots"

# The RTF page: LibreOffice makes a PDF of it, pdftoppm draws the part of the page that holds text.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bin/veltra" --block 60 -o "$work/promoters.rtf" "$top/examples/veltra/promoters.fas" \
  "$top/examples/veltra/scores.txt" "$top/examples/veltra/sites.txt"
soffice "-env:UserInstallation=file://$work/profile" --headless --convert-to pdf --outdir "$work" \
  "$work/promoters.rtf" >/dev/null
pdftoppm -png -r 120 -singlefile -x 40 -y 40 -W 960 -H 500 "$work/promoters.pdf" "$top/docs/screenshots/veltra-rtf"

# The SVG picture with its key, drawn by rsvg-convert.
"$build/bin/veltra" --block 60 -o "$work/promoters.svg" "$top/examples/veltra/promoters.fas" \
  "$top/examples/veltra/scores.txt" "$top/examples/veltra/sites.txt"
rsvg-convert -o "$top/docs/screenshots/veltra-svg.png" "$work/promoters.svg"
