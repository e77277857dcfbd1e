#!/usr/bin/env python3
"""The programs that read skelby's matrix read it: PHYLIP's neighbor and quicktree build trees
from the square and lower-triangle PHYLIP matrices, whose leaves are the mapped names; Python's
csv reads the long table back with the names as read and the values of an independent
computation (IUPAC codes as fractions, every sum and quotient rounded to 32 bits); rsvg-convert
draws the heatmap, whose cells have the colours of their values.

Usage: matrix_readers_test.py SKELBY WORKDIR. CTest runs it through tests/support/needs_tools.sh,
which skips it where one of the readers is not installed."""
import csv
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET
from decimal import ROUND_HALF_EVEN, ROUND_HALF_UP, Context, Decimal

from PIL import Image

skelby, work = sys.argv[1], sys.argv[2]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def run(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, **kw)


# Two groups of related sequences, given in mixed order, with awkward names: blanks, punctuation
# that Newick readers take as structure, names alike in their first ten characters, a TAB.
records = [
    ("Homo sapiens COI", "ACGTACGTACGTRCGTACGT-ACGTACGTA"),
    ("Mus musculus (lab)", "TTGACCGTTAGTACGAACGTTACNNACGTA"),
    ("Homo sapiens COII", "ACGTACGTACGTACGTACBT-ACGTACGTA"),
    ("Mus:musculus;wild", "TTGACCGTTAGTACGAACG-TACGTACGTA"),
    ("Homo\tneanderthal", "ACGTACGAACGTACGTACGTTACGTAcgta"),
    ("Mus spretus", "TTGACCGATAGTDCGAACGTTACGTHCGTV"),
    ("Homo_sapiens_x", "ACGTACGTACGTACGTYCGTTACGTAC--A"),
]
fasta = os.path.join(work, "names.fas")
with open(fasta, "w") as f:
    for name, seq in records:
        f.write(">%s\n%s\n" % (name, seq))

# ---- The independent computation ----
IUPAC = {"A": "A", "C": "C", "G": "G", "T": "T", "R": "AG", "Y": "CT", "K": "GT", "M": "AC", "S": "CG",
         "W": "AT", "B": "CGT", "D": "AGT", "H": "ACT", "V": "ACG", "N": "ACGT"}


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def score(a, b):
    a, b = a.upper(), b.upper()
    if a == "-" or b == "-":
        return 0.0 if a == b else 1.0
    x, y = IUPAC.get(a, "?"), IUPAC.get(b, "?")
    if len(x) == 1 and len(y) == 1:
        return 0.0 if a == b else 1.0
    return f32(sum(p != q for p in x for q in y) / (len(x) * len(y)))


def distance(a, b):
    total = gap_free = 0.0
    sites = 0
    for x, y in zip(a, b):
        m = score(x, y)
        total = f32(total + m)
        if x != "-" and y != "-":
            gap_free = f32(gap_free + m)
            sites += 1
    return f32(total / len(a)), (f32(gap_free / sites) if sites else 0.0), sites


def text(value):
    # Nearest at 17 significant digits, then half up at the ninth decimal.
    d = Context(prec=17, rounding=ROUND_HALF_EVEN).plus(Decimal(value))
    return str(d.quantize(Decimal("1e-9"), rounding=ROUND_HALF_UP))


def expected_rows(seqs):
    rows = []
    for j in range(1, len(seqs)):
        for i in range(j):
            g, n, s = distance(seqs[i][1], seqs[j][1])
            rows.append([seqs[i][0], seqs[j][0], text(g), text(n), str(s)])
    return rows


# ---- The long table through Python's csv, both gap modes ----
complete_columns = [k for k in range(len(records[0][1])) if all(seq[k] != "-" for _, seq in records)]
for gaps, seqs in [("pairwise", records),
                   ("complete", [(name, "".join(seq[k] for k in complete_columns)) for name, seq in records])]:
    out = os.path.join(work, "long-%s.tsv" % gaps)
    r = run([skelby, "--matrix", out, "--gaps", gaps, fasta])
    check(r.returncode == 0 and r.stderr == "", "long %s: exit %d, %s" % (gaps, r.returncode, r.stderr))
    with open(out, newline="") as f:
        rows = list(csv.reader(f, delimiter="\t"))
    check(rows[0] == ["name1", "name2", "with_gaps", "without_gaps", "sites"], "long %s: header %s" % (gaps, rows[0]))
    want = expected_rows(seqs)
    check(rows[1:] == want, "long %s: rows differ from the independent computation:\n%s\n%s" % (gaps, rows[1:], want))

# ---- PHYLIP matrices through neighbor and quicktree ----
names_map = os.path.join(work, "names.map")
r = run([skelby, "--matrix", os.path.join(work, "square.phy"), "--names-map", names_map, fasta])
check(r.returncode == 0, "square: exit %d, %s" % (r.returncode, r.stderr))
r = run([skelby, "--matrix", os.path.join(work, "lower.phy"), "--matrix-format", "lower", "--measure", "gaps", fasta])
check(r.returncode == 0, "lower: exit %d, %s" % (r.returncode, r.stderr))
with open(names_map, newline="") as f:
    mapped = [line.rstrip("\r\n").rsplit("\t", 1) for line in f]
check([old for old, _ in mapped] == [name for name, _ in records], "names map: names as read %s" % mapped)
safe = [new for _, new in mapped]
check(len(set(safe)) == len(safe) and all(re.fullmatch(r"[A-Za-z0-9_]{1,10}", s) for s in safe),
      "names map: not ten-character plain words, all different: %s" % safe)


def leaves(newick):
    return sorted(re.findall(r"[(,]\s*([^(),:;\s]+)\s*:", newick))


for matrix, options in [("square.phy", "Y\n"), ("lower.phy", "L\nY\n")]:
    folder = os.path.join(work, "neighbor-" + matrix)
    os.makedirs(folder)
    shutil.copy(os.path.join(work, matrix), os.path.join(folder, "infile"))
    r = run(["phylip", "neighbor"], input=options, cwd=folder)
    tree = os.path.join(folder, "outtree")
    ok = r.returncode == 0 and os.path.exists(tree)
    check(ok, "neighbor %s: exit %d, %s" % (matrix, r.returncode, (r.stdout + r.stderr)[-400:]))
    if ok:
        with open(tree) as f:
            got = leaves(f.read())
        check(got == sorted(safe), "neighbor %s: leaves %s" % (matrix, got))
    r = run(["quicktree", "-in", "m", os.path.join(work, matrix)])
    check(r.returncode == 0, "quicktree %s: exit %d, %s" % (matrix, r.returncode, r.stderr))
    got = leaves(r.stdout)
    check(got == sorted(safe), "quicktree %s: leaves %s" % (matrix, got))

# ---- The heatmap through rsvg-convert ----
SVG = "{http://www.w3.org/2000/svg}"
XLINK = "{http://www.w3.org/1999/xlink}"


def render(svg, png, *size):
    r = run(["rsvg-convert", *size, "-o", png, svg])
    check(r.returncode == 0, "rsvg-convert %s: exit %d, %s" % (svg, r.returncode, r.stderr))
    return r.returncode == 0


svg = os.path.join(work, "heatmap.svg")
r = run([skelby, "--heatmap", svg, "--order", "cluster", fasta])
check(r.returncode == 0, "heatmap: exit %d, %s" % (r.returncode, r.stderr))
root = ET.parse(svg).getroot()
labels = [t for t in root.iter(SVG + "text") if t.find(SVG + "title") is not None]
order = [t.find(SVG + "title").text for t in labels[::2]]  # each name twice: its row, then its column
# XML text holds no control characters: the TAB of a name is shown as "?".
check(sorted(order) == sorted(name.replace("\t", "?") for name, _ in records), "heatmap: titles %s" % order)
groups = "".join("H" if name.startswith("Homo") else "M" for name in order)
check(groups in ("HHHHMMM", "MMMHHHH"), "heatmap: single-linkage order splits a group: %s" % order)
image = root.find(SVG + "image")
x, y, side = (float(image.get(k)) for k in ("x", "y", "width"))
stops = [s.get("stop-color") for s in root.iter(SVG + "stop")]
if render(svg, os.path.join(work, "heatmap.png")):
    picture = Image.open(os.path.join(work, "heatmap.png")).convert("RGB")
    n = len(order)
    cell = side / n

    def colour(r_, c_):
        return picture.getpixel((int(x + (c_ + 0.5) * cell), int(y + (r_ + 0.5) * cell)))

    zero = tuple(int(stops[0][k:k + 2], 16) for k in (1, 3, 5))
    values = {}
    for row in expected_rows(records):
        a, b = row[0].replace("\t", "?"), row[1].replace("\t", "?")
        values[(a, b)] = values[(b, a)] = float(row[3])
    for r_ in range(n):
        check(colour(r_, r_) == zero, "heatmap: diagonal cell %d is %s, not %s" % (r_, colour(r_, r_), zero))
        for c_ in range(n):
            check(colour(r_, c_) == colour(c_, r_), "heatmap: cells (%d, %d) and (%d, %d) differ" % (r_, c_, c_, r_))
            for c2 in range(n):
                if r_ != c_ and r_ != c2 and values[(order[r_], order[c_])] == values[(order[r_], order[c2])]:
                    check(colour(r_, c_) == colour(r_, c2), "heatmap: equal values, other colours")

# A thousand sequences: the picture stays small and draws.
random.seed(1)
ancestor = [random.choice("ACGT") for _ in range(200)]
big = os.path.join(work, "thousand.fas")
with open(big, "w") as f:
    for k in range(1000):
        seq = [c if random.random() > 0.05 * (k % 7) else random.choice("ACGTN-") for c in ancestor]
        f.write(">sequence number %d of a large set\n%s\n" % (k, "".join(seq)))
big_svg = os.path.join(work, "thousand.svg")
r = run([skelby, "--heatmap", big_svg, "--order", "cluster", big])
check(r.returncode == 0, "heatmap of 1000: exit %d, %s" % (r.returncode, r.stderr))
check(os.path.getsize(big_svg) < 8 << 20, "heatmap of 1000: %d bytes" % os.path.getsize(big_svg))
big_labels = [t for t in ET.parse(big_svg).getroot().iter(SVG + "text") if t.find(SVG + "title") is not None]
check(len(big_labels) == 2000, "heatmap of 1000: %d labels" % len(big_labels))
for t in big_labels[:2]:
    full, shown = t.find(SVG + "title").text, t.find(SVG + "title").tail
    check(re.fullmatch(r"sequence number \d+ of a large set", full) and len(shown) < len(full) and
          shown.endswith("\u2026") and full.startswith(shown[:-1]), "heatmap of 1000: label %r for %r" % (shown, full))
if render(big_svg, os.path.join(work, "thousand.png"), "-w", "1600"):
    check(Image.open(os.path.join(work, "thousand.png")).size[0] == 1600, "heatmap of 1000: not drawn")

if failures:
    print("%d failure(s)" % len(failures))
    sys.exit(1)
print("neighbor, quicktree, csv and rsvg-convert read the matrix")
