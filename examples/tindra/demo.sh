#!/usr/bin/env bash
# Tindra headless on the example alignment: three bootstrap replicates of its full length,
# then one short resampling from another starting state, then ten replicates as PHYLIP data
# sets with 10-character names, as PHYLIP's bootstrap programs read them.
set -euo pipefail
bin=$1
out=$2
mkdir -p "$out"
"$bin/tindra" -l 117 -n 3 -o "$out/primates-replicates.fas" primates.fas
"$bin/tindra" -l 20 --seed 2024 -o "$out/primates-short.fas" primates.fas
"$bin/tindra" -n 10 --phylip-strict --safe-names --names-map "$out/primates-names.tsv" \
  -o "$out/primates-replicates.phy" primates.fas
echo "tindra: three replicates in $out/primates-replicates.fas, one 20-column resampling in $out/primates-short.fas,"
echo "ten PHYLIP replicates in $out/primates-replicates.phy with their names in $out/primates-names.tsv"
