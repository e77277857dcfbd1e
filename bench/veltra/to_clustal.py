#!/usr/bin/env python3
"""Writes a FASTA alignment as Clustal, 60 columns a block, for BoxShade to read.

Usage: to_clustal.py IN.fas OUT.aln
"""
import sys

names, seqs = [], []
for line in open(sys.argv[1]):
    line = line.strip()
    if line.startswith(">"):
        names.append(line[1:])
        seqs.append("")
    else:
        seqs[-1] += line
with open(sys.argv[2], "w") as f:
    f.write("CLUSTAL W(1.5) multiple sequence alignment\n\n\n")
    for k in range(0, len(seqs[0]), 60):
        for n, s in zip(names, seqs):
            f.write(f"{n:<16}{s[k:k + 60]}\n")
        f.write("\n")
