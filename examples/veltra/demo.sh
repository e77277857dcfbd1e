#!/usr/bin/env bash
# Veltra headless on the example promoter alignment: binding sites of four sets and the windows
# conserved by both scores, saved as RTF and as plain text; then the same with only the "Cons"
# criterion at a stricter threshold.
set -euo pipefail
bin=$1
out=$2
mkdir -p "$out"
"$bin/veltra" -o "$out/promoters.rtf" promoters.fas scores.txt sites.txt
"$bin/veltra" --text -o "$out/promoters.txt" promoters.fas scores.txt sites.txt
"$bin/veltra" -c Cons --threshold Cons=2.5 -o "$out/promoters-cons.rtf" promoters.fas scores.txt sites.txt
echo "veltra: annotated views in $out/promoters.rtf, $out/promoters.txt and $out/promoters-cons.rtf"
