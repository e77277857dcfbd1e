#!/usr/bin/env python3
"""What clustalo, mafft and muscle write from a small unaligned set, every tool reads as the
same alignment written as FASTA: Biopython's AlignIO reads each aligner's file, and quarvo must
give its names and residues; skelby, tindra and veltra must write from the aligner's file what
they write from that FASTA, byte for byte.

Usage: aligners_through_every_tool.py BIN_DIR SOURCE_DIR WORKDIR. CTest runs it through
tests/support/needs_tools.sh, which skips it where an aligner or Biopython is not installed."""
import os
import subprocess
import sys

from Bio import AlignIO

bin_dir, source, work = sys.argv[1:4]
os.makedirs(work, exist_ok=True)
unaligned = os.path.join(source, "tests", "ktSeq", "unaligned_promoters.fas")
scores = os.path.join(source, "examples", "veltra", "scores.txt")
sites = os.path.join(source, "examples", "veltra", "sites.txt")


def path(name):
    return os.path.join(work, name)


def run(args, **kw):
    return subprocess.run(args, check=True, capture_output=True, **kw).stdout


# Each aligner's files: the file and the name Biopython reads its format by.
outputs = []
for fmt, ext, bio in (("fa", "fas", "fasta"), ("clu", "aln", "clustal"), ("st", "sto", "stockholm"),
                      ("phy", "phy", "phylip")):
    out = path("clustalo." + ext)
    run(["clustalo", "-i", unaligned, "--outfmt=" + fmt, "--force", "-o", out])
    outputs.append((out, bio))
for args, ext, bio in (([], "fas", "fasta"), (["--clustalout"], "aln", "clustal")):
    out = path("mafft." + ext)
    with open(out, "wb") as f:
        f.write(run(["mafft", "--quiet"] + args + [unaligned]))
    outputs.append((out, bio))
run(["muscle", "-align", unaligned, "-output", path("muscle.afa")])
outputs.append((path("muscle.afa"), "fasta"))


def tool(name, *args):
    return run([os.path.join(bin_dir, name)] + list(args))


failed = False
for out, bio in outputs:
    records = [(r.id, str(r.seq).upper()) for r in AlignIO.read(out, bio)]
    reference = out + ".reference.fas"
    with open(reference, "w") as f:
        for name, seq in records:
            f.write(">%s\n%s\n" % (name, seq))
    expected = "".join(">%s\r\n%s\r\n" % r for r in records).encode()
    got = tool("quarvo", "-f", "fasta", "-o", "-", out)
    if got != expected:
        print("quarvo read %s otherwise than Biopython:\n%s\nexpected\n%s" % (out, got.decode(), expected.decode()))
        failed = True
    runs = {
        "skelby": lambda f: tool("skelby", "-s", "5", "-w", "10,30", "-o", "-", f),
        "tindra": lambda f: tool("tindra", "-l", "40", "-n", "2", "--seed", "7", "-o", "-", f),
        "veltra": lambda f: tool("veltra", "--format", "text", "-o", "-", f, scores, sites),
    }
    for name, make in runs.items():
        mine, theirs = make(out), make(reference)
        if not theirs or mine != theirs:
            print("%s wrote from %s otherwise than from the same alignment as FASTA" % (name, out))
            failed = True
print("%d aligner outputs read through every tool" % len(outputs))
sys.exit(1 if failed else 0)
