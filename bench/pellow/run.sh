#!/usr/bin/env bash
# Pellow framing a 4000 x 4000 8-bit BMP with a 256-colour palette (frame 20, both mark
# families), side by side with ImageMagick's `convert -border 20` and with `cp` of Pellow's
# output; then the peak memory of the two.
# Usage: bench/pellow/run.sh BUILD_DIR
set -euo pipefail
bin=$(cd "$1/bin" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$here/make_input.py" "$work/in.bmp" 4000 4000
# The real program, not a wrapper script in front of it.
magick=$(readlink -f "$(command -v convert)")
[ -x "$magick" ] && head -c 2 "$magick" | grep -q '#!' && magick=$(readlink -f /usr/bin/convert)

pellow="$bin/pellow --frame-size 20 --minor -o $work/pellow.bmp $work/in.bmp"
border="$magick $work/in.bmp -border 20 $work/magick.bmp"
$pellow
hyperfine -N --warmup 2 --runs 10 \
  -n pellow "$pellow" \
  -n "convert -border 20" "$border" \
  -n "cp of pellow's output" "cp $work/pellow.bmp $work/copy.bmp"

pixels=$((4000 * 4000 + 4040 * 4040))
echo "pixel bytes of the two images: $pixels (3x: $((3 * pixels)))"
for name in pellow border; do
  kb=$( { /usr/bin/time -v ${!name} >/dev/null; } 2>&1 | awk -F': ' '/Maximum resident/ {print $2}')
  echo "peak memory of $name: $((kb * 1024)) bytes"
done
