#!/usr/bin/env python3
"""One reader downstream reads what quarvo writes of a DNA, an RNA and a protein alignment with
awkward names (the DNA one holds a name twice), with the type told from the residues:
- mrbayes: the NEXUS of --safe-names, executed, then a short MCMC run; it takes no quoted name,
  so the -q form is not given to it;
- iqtree: the NEXUS of --safe-names and of -q, the relaxed PHYLIP of --safe-names;
- dendropy: the NEXUS of --safe-names and of -q, names and residues read back; and a protein
  written as DNA (-t dna) must be refused, or this check would show nothing;
- biopython: the NEXUS of --safe-names and of -q, the relaxed and the strict PHYLIP, names,
  residues and data type read back.
With --safe-names the names read back are those of the --names-map table, whose old names are
the FASTA names. Each failure names the reader and its words.

Usage: readers_take_our_outputs.py QUARVO READER. CTest runs it through
tests/support/needs_tools.sh, which skips it where the reader is not installed. It works in a
private temporary folder, so any number of copies run side by side."""
import os
import re
import subprocess
import sys
import shutil
import tempfile

quarvo, reader = sys.argv[1], sys.argv[2]

ALIGNMENTS = {
    "dna": [
        ("Homo sapiens COI partial", "ACGTACGTAACGTTGCAACGTTGA"),
        ("Pan troglodytes/COI", "ACGTACGTTACGTTGCAACGATGA"),
        ("Gorilla [gorilla]", "ACGAACGTAACGATGCAACG-TGA"),
        ("Homo sapiens COI partial", "ACGTACGTAACGTTGCAACGTTGC"),
        ("it's-a|b", "ACGTTCGTACCGTAGCTACGTAGA"),
    ],
    "rna": [
        ("16S rRNA (E. coli)", "ACGUACGUAACGUUGCAAC"),
        ("B. subtilis 16S", "ACGUACGUUACGUUGCAAG"),
        ("x-y", "ACGAACGUAACG-UGCAAC"),
        ("z", "ACGUUCGUACCGUAGCUAC"),
    ],
    "protein": [
        ("sp|P69905|HBA_HUMAN", "MVLSPADKTNVKAAWGKVGAHAGEYGAEALERMF"),
        ("sp|P01942|HBA_MOUSE", "MVLSGEDKSNIKAAWGKIGGHGAEYGAEALERMF"),
        ("tr|Q9XSK5 (cow)", "MVLSAADKGNVKAAWGKVGGHAAEYGAEALERMF"),
        ("HBA chicken", "MVLSAADKNNVKGIFTKIAGHAEEYGAETLERMF"),
    ],
}
# Of the -q form: names taken back as they are, so no name may be there twice.
QUOTABLE = ("rna", "protein")

work = tempfile.mkdtemp(prefix="quarvo-readers-")
failures = []


def fail(what, words):
    failures.append("%s: %s" % (what, words.strip()))


def run(args, cwd=work, stdin=None):
    return subprocess.run(args, cwd=cwd, input=stdin, capture_output=True, text=True)


def write_fasta(kind):
    path = os.path.join(work, kind + ".fas")
    with open(path, "w") as f:
        for name, seq in ALIGNMENTS[kind]:
            f.write(">%s\n%s\n" % (name, seq))
    return path


def quarvo_out(kind, args, out, status=0):
    path = os.path.join(work, out)
    r = run([quarvo] + args + ["-o", path, write_fasta(kind)])
    if r.returncode != status:
        raise SystemExit("quarvo %s on %s: exit %d: %s" % (" ".join(args), kind, r.returncode, r.stderr))
    return path


def safe(kind, fmt="nexus", extra=()):
    """The file of --safe-names and the names the map gives, checked against the FASTA names."""
    out = quarvo_out(kind, ["--safe-names", "--names-map", kind + ".map", "-f", fmt] + list(extra), kind + "." + fmt)
    with open(os.path.join(work, kind + ".map")) as f:
        table = [line.rstrip("\r\n").split("\t") for line in f]
    if [old for old, _ in table] != [name for name, _ in ALIGNMENTS[kind]]:
        raise SystemExit("the names map of %s does not list the FASTA names: %s" % (kind, table))
    return out, [new for _, new in table]


def expect(what, got, wanted):
    if got != wanted:
        fail(what, "read back %r, wanted %r" % (got, wanted))


def residues(kind):
    return [seq for _, seq in ALIGNMENTS[kind]]


def mrbayes():
    for kind in ALIGNMENTS:
        nexus, _ = safe(kind)
        commands = ("set autoclose=yes nowarn=yes seed=1 swapseed=1\nexecute %s\n"
                    "mcmc ngen=200 samplefreq=20 printfreq=200 diagnfreq=100 nchains=1 nruns=1\nquit\n"
                    % os.path.basename(nexus))
        r = run(["mb"], stdin=commands)
        said = r.stdout + r.stderr
        errors = [line for line in said.splitlines() if "rror" in line or "ould not" in line]
        if errors or "Analysis completed" not in said:
            fail("MrBayes on the %s NEXUS" % kind, "\n".join(errors) or said[-400:])


def iqtree_reads(what, path, kind, names):
    model = "Poisson" if kind == "protein" else "JC"
    prefix = os.path.join(work, "iq_" + os.path.basename(path))
    r = run(["iqtree2", "-s", path, "-m", model, "-nt", "1", "-seed", "1", "-pre", prefix, "-redo", "-quiet"])
    if r.returncode != 0:
        log = r.stdout + r.stderr
        if os.path.exists(prefix + ".log"):
            with open(prefix + ".log") as f:
                log = f.read()
        fail("IQ-TREE on " + what, "\n".join(l for l in log.splitlines() if "ERROR" in l) or log[-400:])
        return
    with open(prefix + ".treefile") as f:
        tree = f.read()
    # IQ-TREE keeps plain names as they are and gives others its own form; count the leaves.
    leaves = re.findall(r"[(,]([^():,;]+):", tree)
    if names is not None:
        expect("IQ-TREE's tree of " + what, sorted(leaves), sorted(names))
    elif len(leaves) != len(ALIGNMENTS[kind]):
        fail("IQ-TREE's tree of " + what, "has %d leaves: %s" % (len(leaves), tree))


def iqtree():
    for kind in ALIGNMENTS:
        nexus, names = safe(kind)
        iqtree_reads("the %s NEXUS of --safe-names" % kind, nexus, kind, names)
        phylip, names = safe(kind, "phylip")
        iqtree_reads("the %s PHYLIP of --safe-names" % kind, phylip, kind, names)
    for kind in QUOTABLE:
        iqtree_reads("the %s NEXUS of -q" % kind, quarvo_out(kind, ["-q"], kind + "_q.nex"), kind, None)


def dendropy():
    import dendropy as dp

    matrices = {"dna": dp.DnaCharacterMatrix, "rna": dp.RnaCharacterMatrix, "protein": dp.ProteinCharacterMatrix}

    def read(what, path, kind, names):
        try:
            m = matrices[kind].get(path=path, schema="nexus", preserve_underscores=True)
        except Exception as e:
            fail("DendroPy on " + what, "%s: %s" % (type(e).__name__, e))
            return
        expect("DendroPy's names of " + what, [t.label for t in m.taxon_namespace], names)
        expect("DendroPy's residues of " + what, [m[t].symbols_as_string() for t in m.taxon_namespace], residues(kind))

    for kind in ALIGNMENTS:
        nexus, names = safe(kind)
        read("the %s NEXUS of --safe-names" % kind, nexus, kind, names)
    for kind in QUOTABLE:
        read("the %s NEXUS of -q" % kind, quarvo_out(kind, ["-q"], kind + "_q.nex"), kind,
             [name for name, _ in ALIGNMENTS[kind]])
    # Written as asked, after the message that the residues say otherwise (exit 1).
    wrong = quarvo_out("protein", ["--safe-names", "-t", "dna"], "wrong.nex", status=1)
    try:
        dp.DnaCharacterMatrix.get(path=wrong, schema="nexus")
        fail("DendroPy on a protein written as DNA", "read it: this check shows nothing")
    except Exception:
        pass


def biopython():
    from Bio import AlignIO
    from Bio.Nexus import Nexus

    def read_nexus(what, path, kind, names):
        try:
            n = Nexus.Nexus(path)
        except Exception as e:
            fail("Biopython on " + what, "%s: %s" % (type(e).__name__, e))
            return
        expect("Biopython's data type of " + what, n.datatype, kind)
        expect("Biopython's names of " + what, n.taxlabels, names)
        expect("Biopython's residues of " + what, [str(n.matrix[t]) for t in n.taxlabels], residues(kind))

    def read_phylip(what, path, form, kind, names):
        try:
            a = AlignIO.read(path, form)
        except Exception as e:
            fail("Biopython (%s) on %s" % (form, what), "%s: %s" % (type(e).__name__, e))
            return
        expect("Biopython's names of " + what, [r.id for r in a], names)
        expect("Biopython's residues of " + what, [str(r.seq) for r in a], residues(kind))

    for kind in ALIGNMENTS:
        nexus, names = safe(kind)
        read_nexus("the %s NEXUS of --safe-names" % kind, nexus, kind, names)
        phylip, names = safe(kind, "phylip")
        read_phylip("the %s PHYLIP of --safe-names" % kind, phylip, "phylip-relaxed", kind, names)
        strict, names = safe(kind, "phylip", ["--phylip-strict"])
        read_phylip("the %s strict PHYLIP" % kind, strict, "phylip", kind, names)
    for kind in QUOTABLE:
        read_nexus("the %s NEXUS of -q" % kind, quarvo_out(kind, ["-q"], kind + "_q.nex"), kind,
                   [name for name, _ in ALIGNMENTS[kind]])


try:
    {"mrbayes": mrbayes, "iqtree": iqtree, "dendropy": dendropy, "biopython": biopython}[reader]()
finally:
    shutil.rmtree(work, ignore_errors=True)
if failures:
    print("\n".join(failures))
    sys.exit(1)
print("ok")
