#!/usr/bin/env bash
# Skelby headless on the examples: demo.sh BIN_DIR OUT_DIR
#  - worked.fas: the three sequences of the worked report, step 4, window lengths 4 and 10;
#  - alignment.fas: five related sequences of 600 columns, step 10, window lengths 50 and 100,
#    with the chart of the with-gaps measure; then the mismatch of every pair over the whole
#    alignment as a PHYLIP distance matrix for tree builders, its names map and its heatmap.
set -euo pipefail
bin=$1
out=$2
mkdir -p "$out"
"$bin/skelby" -s 4 -w 4,10 -o "$out/worked.txt" worked.fas
"$bin/skelby" -s 10 -w 50,100 --plot "$out/alignment.svg" -o "$out/alignment.txt" alignment.fas
"$bin/skelby" --matrix "$out/alignment.phy" --names-map "$out/alignment.names.tsv" \
  --heatmap "$out/alignment.heatmap.svg" --order cluster alignment.fas
echo "skelby: reports in $out/worked.txt and $out/alignment.txt, chart in $out/alignment.svg," \
  "distance matrix in $out/alignment.phy (names map $out/alignment.names.tsv, heatmap $out/alignment.heatmap.svg)"
