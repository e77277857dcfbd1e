#!/usr/bin/env bash
# Pellow headless on the example gel picture: a frame with major and minor marks, and the
# palette view of the framed image. Usage: demo.sh BIN_DIR OUT_DIR
set -euo pipefail
bin=$1
out=$2
mkdir -p "$out"
"$bin/pellow" --frame-size 12 --first-mark 1 --major-every 25 --major-length 8 --minor-every 5 --minor-length 4 \
  --minor --frame-colour F0F0E0 --major-colour 202020 --minor-colour 909090 -o "$out/gel-framed.bmp" gel.bmp
"$bin/pellow" --frame-size 12 --minor --swatch -o "$out/gel-palette.bmp" gel.bmp
echo "Pellow wrote the framed gel to $out/gel-framed.bmp and its palette view to $out/gel-palette.bmp"
