#!/usr/bin/env bash
# Quarvo: two FASTA files of one alignment into one NEXUS file and one FASTA file.
set -euo pipefail
bin=$1
out=$2
"$bin/quarvo" -o "$out/apes_and_monkeys.nex" great_apes.fas monkeys.fas
"$bin/quarvo" -g -o "$out/great_apes_nogaps.fas" great_apes.fas
"$bin/quarvo" -t protein -f nexus -o - great_apes.fas | head -n 4
echo "quarvo wrote $out/apes_and_monkeys.nex and $out/great_apes_nogaps.fas"
