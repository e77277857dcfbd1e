#!/usr/bin/env bash
# Quarvo: two FASTA files of one alignment into one NEXUS file and one FASTA file, then one of
# them as PHYLIP with plain unique names for the strict readers of tree builders.
set -euo pipefail
bin=$1
out=$2
"$bin/quarvo" -o "$out/apes_and_monkeys.nex" great_apes.fas monkeys.fas
"$bin/quarvo" -g -o "$out/great_apes_nogaps.fas" great_apes.fas
"$bin/quarvo" --safe-names -f phylip -o - great_apes.fas | cut -c 1-70
echo "quarvo wrote $out/apes_and_monkeys.nex and $out/great_apes_nogaps.fas"
