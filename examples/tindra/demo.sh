#!/usr/bin/env bash
# Tindra headless on the example alignment: three bootstrap replicates of its full length,
# then one short resampling from another starting state.
set -euo pipefail
bin=$1
out=$2
mkdir -p "$out"
"$bin/tindra" -l 117 -n 3 -o "$out/primates-replicates.fas" primates.fas
"$bin/tindra" -l 20 --seed 2024 -o "$out/primates-short.fas" primates.fas
echo "tindra: three replicates in $out/primates-replicates.fas, one 20-column resampling in $out/primates-short.fas"
