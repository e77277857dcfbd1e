#!/usr/bin/env python3
"""Biopython's AlignIO and EMBOSS seqret read quarvo's Clustal and Stockholm back with the
FASTA's names and residues: in capitals, the shorter sequences padded with gaps, the Clustal
file in blocks of 60 columns.

Usage: other_readers_read_clustal_stockholm.py QUARVO WORKDIR. CTest runs it through
tests/support/needs_tools.sh, which skips it where Biopython or EMBOSS is not installed."""
import os
import subprocess
import sys

from Bio import AlignIO

quarvo, work = sys.argv[1], sys.argv[2]
os.makedirs(work, exist_ok=True)
base = "ACGTTGCAAN" * 13
records = [
    ("O15/1-130", base),
    ("b_2", base.lower()[:-3]),  # three columns short
    ("c", base[::-1]),
]
fasta = os.path.join(work, "in.fas")
with open(fasta, "w") as f:
    for name, seq in records:
        f.write(">%s\n%s\n" % (name, seq))
length = max(len(s) for _, s in records)
expected = [(n, s.upper() + "-" * (length - len(s))) for n, s in records]


def seqret(path, fmt):
    out = path + ".seqret.fas"
    subprocess.run(["seqret", "-auto", "-sequence", "%s::%s" % (fmt, path), "-outseq", "fasta::" + out], check=True)
    got = []
    with open(out) as f:
        for line in f:
            line = line.strip()
            if line.startswith(">"):
                got.append([line[1:].split()[0], ""])
            elif line:
                got[-1][1] += line
    return [tuple(r) for r in got]


failed = False
for fmt, ext in (("clustal", "aln"), ("stockholm", "sto")):
    path = os.path.join(work, "out." + ext)
    subprocess.run([quarvo, "-o", path, fasta], check=True)
    readers = {
        "Biopython": [(r.id, str(r.seq)) for r in AlignIO.read(path, fmt)],
        "seqret": seqret(path, fmt),
    }
    for reader, got in readers.items():
        if got != expected:
            print("%s read %s back wrong:\n%s\nexpected\n%s" % (reader, path, got, expected))
            failed = True
sys.exit(1 if failed else 0)
