#!/usr/bin/env python3
"""Biopython reads quarvo's NEXUS back with the FASTA names and residues when the names are
quoted (-q), and fails on the same names written plain.

Usage: biopython_reads_quoted_nexus.py QUARVO. CTest runs it through
tests/support/needs_tools.sh, which skips it where Biopython is not installed."""
import os
import subprocess
import sys
import tempfile

from Bio.Nexus import Nexus

quarvo = sys.argv[1]
# A folder of its own, removed on exit.
scratch = tempfile.TemporaryDirectory()
work = scratch.name
records = [
    ("Homo_sapiens COI partial", "ACGTAC"),
    ("it's (x)", "AC-TAC"),
    ("a;b,c=d", "ACGTNN"),
    ("[note] {x}", "ACG--C"),
    ("p-q+r*s", "?CGTAC"),
    ("<a>/b\\c:d", "ACGTA-"),
    ('say "hi" `now`', "ACGTAA"),
    ("plain1", "TTTTTT"),
]
fasta = os.path.join(work, "names.fas")
with open(fasta, "w") as f:
    for name, seq in records:
        f.write(">%s\n%s\n" % (name, seq))


def read_back(args):
    nexus = os.path.join(work, "out.nex")
    subprocess.run([quarvo] + args + ["-o", nexus, fasta], check=True)
    n = Nexus.Nexus(nexus)
    return [(t, str(n.matrix[t])) for t in n.taxlabels]


got = read_back(["-q"])
if got != records:
    print("quoted names read back wrong:\n%s\nexpected\n%s" % (got, records))
    sys.exit(1)

try:
    plain = read_back([])
except Exception:
    plain = None
if plain == records:
    print("the names written plain were read back too: this check shows nothing")
    sys.exit(1)
print("ok")
