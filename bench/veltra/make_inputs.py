#!/usr/bin/env python3
"""Writes a score file and a binding-site file for an alignment, for timing veltra at size.

Usage: make_inputs.py ALIGNMENT.fas SCORES SITES [--sites N] [--sets N] [--windows N] [--seed S]

Sites are spread over the sequences at random residue positions, in sets that cycle through the
three match types; windows of 20 columns start every 5 columns with two scores each, so that
about a quarter of them count as conserved.
"""
import argparse
import random


def read_fasta(path):
    names, seqs, current = [], [], []
    with open(path) as f:
        for line in f:
            line = line.rstrip("\r\n")
            if line.startswith(">"):
                if names:
                    seqs.append("".join(current))
                names.append(line[1:].split()[0])
                current = []
            else:
                current.append(line)
    if names:
        seqs.append("".join(current))
    return names, seqs


def main():
    p = argparse.ArgumentParser()
    p.add_argument("alignment")
    p.add_argument("scores")
    p.add_argument("sites")
    p.add_argument("--sites", dest="n_sites", type=int, default=10000)
    p.add_argument("--sets", type=int, default=5)
    p.add_argument("--windows", type=int, default=2000)
    p.add_argument("--seed", type=int, default=1)
    a = p.parse_args()
    rng = random.Random(a.seed)
    names, seqs = read_fasta(a.alignment)
    residues = [s.replace("-", "").replace("~", "") for s in seqs]
    columns = len(seqs[0])

    types = ["direct", "case-sensitive", "length"]
    rows = [[] for _ in range(a.sets)]
    for k in range(a.n_sites):
        t = k % a.sets
        i = rng.randrange(len(names))
        length = rng.randint(6, 15)
        if len(residues[i]) <= length + 2:
            continue
        kind = types[t % 3]
        # A case-sensitive row starts two letters early, at position 1 at the earliest.
        pos = rng.randint(3 if kind == "case-sensitive" else 1, len(residues[i]) - length)
        if kind == "length":
            site = str(length)
        else:
            # Mostly the residues themselves, sometimes one changed, so both marks occur.
            site = list(residues[i][pos - 1 : pos - 1 + length].upper())
            if rng.random() < 0.3:
                site[rng.randrange(length)] = "ACGT"[rng.randrange(4)]
            site = "".join(site)
            if kind == "case-sensitive":
                site = "tt" + site
                pos -= 2
        rows[t].append(f"{names[i]} {pos} L{k} {site}")
    with open(a.sites, "w") as f:
        for t in range(a.sets):
            f.write(f"[TF]\nName = Set{t + 1}\nMatchType = {types[t % 3]}\n[[TABLE]]\n#seq pos label site\n")
            f.write("\n".join(rows[t]) + "\n*\n")

    with open(a.scores, "w") as f:
        f.write("[SCORES]\nScoreNames = ML, Cons ;\nNSummaryStats = 1\n[[STATS]]\nThresh 0.5 0.5\n[[TABLE]]\n")
        for w in range(a.windows):
            start = 1 + (w * 5) % max(1, columns - 19)
            f.write(f"{start} {start + 19} {rng.randrange(100) / 100:.2f} {rng.randrange(100) / 100:.2f}\n")
        f.write("*\n")


if __name__ == "__main__":
    main()
