#!/usr/bin/env python3
"""Writes the inputs of one of veltra's size cases into a folder: aln.fas, scores.txt, sites.txt.

Usage: make_cases.py CASE DIR [--make-alignment PROGRAM]

Each case is one input shape whose cost once grew faster than its size:
  sets          100,000 binding-site sets of one site each (6.5 MB) on a 4 x 100 alignment
  sets10k       the same with 10,000 sets
  ascending     one sequence of 10^6 columns, 10 sets x 30,000 sites in ascending order
  descending    the same sequence, 300,000 one-residue sites in descending order
  stack         100,000 labels at one column of a 100-column sequence
  records       2 million empty records (4 MB of FASTA), a window and a site
  empty-scores  100 MB of empty lines as the score file (small alignment and sites)
  empty-sites   100 MB of empty lines as the binding-site file
  big           5,000 x 100,000 alignment (500 MB; made by PROGRAM, bench/make_alignment)
                with 10,000 sites in 5 sets and 2,000 windows
  deep          5,000 labels at one column of a 10^6-column sequence: 5 x 10^9 characters
                of label lines
"""
import argparse
import os
import random
import subprocess

SCORES = "[SCORES]\nScoreNames = ML, Cons ;\nNSummaryStats = 1\n[[STATS]]\nThresh 0.5 0.5\n[[TABLE]]\n"


def write_alignment(path, seqs):
    with open(path, "w") as f:
        for name, seq in seqs:
            f.write(f">{name}\n{seq}\n")


def write_scores(path, columns, windows=100):
    rng = random.Random(2)
    with open(path, "w") as f:
        f.write(SCORES)
        for w in range(windows):
            start = 1 + (w * 7) % max(1, columns - 19)
            f.write(f"{start} {start + 19} {rng.randrange(100) / 100:.2f} {rng.randrange(100) / 100:.2f}\n")
        f.write("*\n")


def write_sets(path, sets):
    """sets: list of (match type, rows), each row (seq, pos, label, site)."""
    with open(path, "w") as f:
        for k, (kind, rows) in enumerate(sets):
            f.write(f"[TF]\nName = Set{k + 1}\nMatchType = {kind}\n[[TABLE]]\n")
            f.write("".join(f"{s} {p} {l} {x}\n" for s, p, l, x in rows))
            f.write("*\n")


def random_dna(rng, n):
    return "".join(rng.choice("ACGT") for _ in range(n))


def empty_lines(path):
    line = b"\n" * (1 << 20)
    with open(path, "wb") as f:
        for _ in range(100):
            f.write(line)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("case")
    p.add_argument("dir")
    p.add_argument("--make-alignment", default="make_alignment")
    a = p.parse_args()
    rng = random.Random(1)
    os.makedirs(a.dir, exist_ok=True)
    aln, scores, sites = (os.path.join(a.dir, f) for f in ("aln.fas", "scores.txt", "sites.txt"))

    if a.case in ("sets", "sets10k"):
        n = 100000 if a.case == "sets" else 10000
        seqs = [(f"s{i}", random_dna(rng, 100)) for i in range(4)]
        write_alignment(aln, seqs)
        write_scores(scores, 100)
        rows = []
        for k in range(n):
            i = rng.randrange(4)
            pos = rng.randint(1, 95)
            rows.append(("direct", [(f"s{i}", pos, f"L{k}", seqs[i][1][pos - 1:pos + 4])]))
        write_sets(sites, rows)
    elif a.case in ("ascending", "descending", "deep"):
        columns = 1000000
        seq = random_dna(rng, columns)
        write_alignment(aln, [("s", seq)])
        write_scores(scores, columns)
        if a.case == "ascending":
            sets = []
            for t in range(10):
                rows = []
                for j in range(30000):
                    pos = 1 + j * 33 + t * 3
                    rows.append(("s", pos, f"T{t}.{j}", seq[pos - 1:pos + 7]))
                sets.append(("direct", rows))
            write_sets(sites, sets)
        elif a.case == "descending":
            rows = [("s", pos, "x", "A") for pos in range(900000, 0, -3)]
            write_sets(sites, [("direct", rows)])
        else:
            write_sets(sites, [("length", [("s", 500000, f"D{k}", 1) for k in range(5000)])])
    elif a.case == "stack":
        write_alignment(aln, [("s", random_dna(rng, 100))])
        write_scores(scores, 100)
        write_sets(sites, [("length", [("s", 50, f"L{k}", 1) for k in range(100000)])])
    elif a.case == "records":
        with open(aln, "w") as f:
            f.write(">\n" * 2000000)
        write_scores(scores, 20, windows=1)
        write_sets(sites, [("direct", [("s", 1, "a", "ACGT")])])
    elif a.case in ("empty-scores", "empty-sites"):
        seqs = [(f"s{i}", random_dna(rng, 100)) for i in range(4)]
        write_alignment(aln, seqs)
        if a.case == "empty-scores":
            empty_lines(scores)
            write_sets(sites, [("direct", [("s0", 1, "a", seqs[0][1][:4])])])
        else:
            write_scores(scores, 100)
            empty_lines(sites)
    elif a.case == "big":
        subprocess.run([a.make_alignment, "--seed", "1", "--gap-columns", "0.05", aln, "5000", "100000"], check=True)
        here = os.path.dirname(os.path.abspath(__file__))
        subprocess.run(["python3", os.path.join(here, "make_inputs.py"), "--sites", "10000", "--sets", "5",
                        "--windows", "2000", aln, scores, sites], check=True)
    else:
        p.error(f"unknown case {a.case}")


if __name__ == "__main__":
    main()
