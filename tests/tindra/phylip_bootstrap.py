#!/usr/bin/env python3
"""PHYLIP's bootstrap pipeline reads Tindra's replicates: four replicates in strict PHYLIP
(--phylip-strict --safe-names) of an alignment with awkward names and one short sequence go
through dnadist (multiple data sets), neighbor (multiple data sets) and consense; every program
must take them all and give every tree the names of the --names-map table. Each failure names
the program and its words.

Usage: phylip_bootstrap.py TINDRA. CTest runs it through tests/support/needs_tools.sh, which
skips it where PHYLIP is not installed. Each program runs in a private temporary folder, so any
number of copies run side by side."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

tindra = sys.argv[1]
REPLICATES = 4
RECORDS = [
    ("Homo sapiens COI", "ACGTACGTAACGTTGCAACGTTGAACGT"),
    ("Homo sapiens COI (2)", "ACGTACGTTACGTTGCAACGATGAACGA"),
    ("Gorilla [gorilla]", "ACGAACGTAACGATGCAACG-TGAACGT"),
    ("Pongo/abelii", "ACG-ACGTACCGTAGCAACGTAGAAC"),
    ("Hylobates lar", "ACGTTCGTACCGTAGCTACGTAGAACGT"),
]

work = tempfile.mkdtemp(prefix="tindra-phylip-")


def stop(program, words):
    print("%s: %s" % (program, words.strip()[-600:]))
    shutil.rmtree(work, ignore_errors=True)
    sys.exit(1)


def phylip(program, infile, answers, extra=None):
    """Runs a PHYLIP program in its own folder on `infile` (and `extra`: name -> path); returns
    the folder."""
    folder = os.path.join(work, program)
    os.mkdir(folder)
    shutil.copy(infile, os.path.join(folder, "intree" if program == "consense" else "infile"))
    for name, path in (extra or {}).items():
        shutil.copy(path, os.path.join(folder, name))
    r = subprocess.run(["phylip", program], cwd=folder, input=answers, capture_output=True, text=True, timeout=60)
    if r.returncode != 0 or "Done." not in r.stdout:
        stop(program, r.stdout + r.stderr)
    return folder


def trees(path):
    with open(path) as f:
        return [t for t in f.read().replace("\n", "").split(";") if t.strip()]


def leaves(tree):
    return sorted(re.findall(r"[(,]([^():,;]+)", tree))


fasta = os.path.join(work, "in.fas")
with open(fasta, "w") as f:
    for name, seq in RECORDS:
        f.write(">%s\n%s\n" % (name, seq))
replicates = os.path.join(work, "replicates.phy")
names_map = os.path.join(work, "names.tsv")
r = subprocess.run([tindra, "-n", str(REPLICATES), "--seed", "7", "--phylip-strict", "--safe-names", "--names-map",
                    names_map, "-o", replicates, fasta], capture_output=True, text=True)
if r.returncode != 0:
    stop("tindra", r.stderr)
with open(names_map) as f:
    names = sorted(line.rstrip("\r\n").split("\t")[1] for line in f)

distances = phylip("dnadist", replicates, "M\nD\n%d\nY\n" % REPLICATES)
matrices = open(os.path.join(distances, "outfile")).read().count("\n    %d\n" % len(RECORDS)) + 1
if matrices != REPLICATES:
    stop("dnadist", "wrote %d distance matrices for %d replicates" % (matrices, REPLICATES))
joined = phylip("neighbor", os.path.join(distances, "outfile"), "M\n%d\n5\nY\n" % REPLICATES)
built = trees(os.path.join(joined, "outtree"))
if len(built) != REPLICATES or any(leaves(t) != names for t in built):
    stop("neighbor", "trees %s, wanted %d trees of %s" % (built, REPLICATES, names))
consensus = trees(os.path.join(phylip("consense", os.path.join(joined, "outtree"), "Y\n"), "outtree"))
if len(consensus) != 1 or leaves(consensus[0]) != names:
    stop("consense", "trees %s, wanted one of %s" % (consensus, names))
shutil.rmtree(work, ignore_errors=True)
print("ok")
