#!/usr/bin/env python3
"""Writes a made-up DNA alignment as FASTA and as sequential PHYLIP (names of 10 characters).

usage: make_alignment.py SEQUENCES COLUMNS OUT.fas OUT.phy
"""
import random
import sys


def main():
    count, columns = int(sys.argv[1]), int(sys.argv[2])
    fasta_path, phylip_path = sys.argv[3], sys.argv[4]
    rng = random.Random(20240601)
    # Sequences that share an ancestor, so the columns look like an alignment.
    ancestor = rng.choices("ACGT", k=columns)
    with open(fasta_path, "w") as fasta, open(phylip_path, "w") as phylip:
        phylip.write(f"{count} {columns}\n")
        for i in range(count):
            seq = list(ancestor)
            for pos in rng.sample(range(columns), columns // 10):
                seq[pos] = rng.choice("ACGT-")
            text = "".join(seq)
            name = f"s{i + 1:04d}"
            fasta.write(f">{name}\n{text}\n")
            phylip.write(f"{name:<10}{text}\n")


if __name__ == "__main__":
    main()
