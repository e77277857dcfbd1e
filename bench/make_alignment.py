#!/usr/bin/env python3
"""Writes a random DNA alignment as FASTA: make_alignment.py OUT SEQS COLUMNS [LINE_WIDTH] [SEED]

Sequences descend from one random ancestor with point changes, a few IUPAC codes, gap runs and
some all-gap columns, so that every code path of the readers and column operations is taken.
A line width of 0 writes every sequence on one line.
"""
import random
import sys


def main():
    out, nseq, ncol = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    width = int(sys.argv[4]) if len(sys.argv) > 4 else 60
    rng = random.Random(int(sys.argv[5]) if len(sys.argv) > 5 else 1)
    ancestor = bytearray(rng.choice(b"ACGT") for _ in range(ncol))
    gap_columns = set(rng.sample(range(ncol), max(1, ncol // 100)))
    with open(out, "wb") as f:
        for i in range(nseq):
            s = bytearray(ancestor)
            for _ in range(ncol // 20):
                s[rng.randrange(ncol)] = rng.choice(b"ACGT")
            for _ in range(ncol // 500):
                s[rng.randrange(ncol)] = rng.choice(b"RYKMSWBDHVN")
            for _ in range(ncol // 1000):
                start = rng.randrange(ncol)
                end = min(ncol, start + rng.randrange(1, 20))
                s[start:end] = b"-" * (end - start)
            for c in gap_columns:
                if c < len(s):
                    s[c] = ord("-")
            f.write(b">seq%d sample %d\n" % (i + 1, i + 1))
            if width <= 0:
                f.write(bytes(s) + b"\n")
            else:
                for k in range(0, len(s), width):
                    f.write(bytes(s[k:k + width]) + b"\n")


if __name__ == "__main__":
    main()
