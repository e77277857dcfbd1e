#!/usr/bin/env python3
"""Skelby's SVG chart, read by an XML parser and drawn by rsvg-convert: every legend entry and
title fits on the canvas however long the names, the full names are the entries' titles, names
show their bytes as code page 1252, the lines are the report's columns of the measure asked for,
and --plot-pairs draws the pairs it names with the averages.

Usage: chart_reads_right.py SKELBY WORKDIR. CTest runs it through tests/support/needs_tools.sh,
which skips it where Pillow or rsvg-convert is not installed."""
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

from PIL import Image

skelby, work = sys.argv[1], sys.argv[2]
os.makedirs(work, exist_ok=True)
SVG = "{http://www.w3.org/2000/svg}"
WIDTH, CHART_HEIGHT, TOP, PLOT_HEIGHT = 960, 380, 50, 270  # the chart's layout
failures = []

# Long and wide names, bytes from 0x80 on, a colon; 60 columns with gaps, so that the two
# measures differ.
NAMES = [
    b"W" * 45 + b" end",
    b"Homo sapiens mitochondrion, complete genome, isolate 12345",
    b"caf\xe9 \x80 na\xefve \x81 \x8c\x9c",
    b"m:1",
]
ROWS = [
    b"ACGTACGTAAACGTACGTAAACGTACGTAA-CGTACGTAAACGTACGTAAACGTACGTAA",
    b"ACGTTCGTAAACGAACGTAAACGTACGTAAACG--CGTAAACGTACGTAAACGTTCGTAA",
    b"ACGTACGTAAACGTACCTAAACGTACGTAAACGTAC-TAAACGTACGTATACGTACGTAA",
    b"ACG-ACGTAAACGTACGTAAAC--ACGTAAACGTACGTAAACGTACGTAAACGTACGTAA",
]
folder = os.path.join(work, "a folder named at length for the talk on mitochondrial mismatch")
os.makedirs(folder, exist_ok=True)
fasta = os.path.join(folder, "primates_mitochondrial_alignment_final_version_2.fas")
with open(fasta, "wb") as f:
    for name, row in zip(NAMES, ROWS):
        f.write(b">" + name + b"\n" + row + b"\n")


def shown(name):
    """What the windows show for a name: code page 1252, its five undefined bytes as themselves."""
    return "".join(chr(b) if b in (0x81, 0x8D, 0x8F, 0x90, 0x9D) else bytes([b]).decode("cp1252") for b in name)


def pairs(n):
    """The pairs in the report's order."""
    return [(a, b) for b in range(1, n) for a in range(b)]


def run(args, name):
    svg, report = os.path.join(work, name + ".svg"), os.path.join(work, name + ".txt")
    r = subprocess.run([skelby, "-s", "3", "-w", "10,25"] + args + ["--plot", svg, "-o", report, fasta],
                       capture_output=True, text=True)
    if r.returncode != 0:
        failures.append("skelby %s: exit %d: %s" % (" ".join(args), r.returncode, r.stderr.strip()))
        return None, None
    try:
        root = ET.parse(svg).getroot()
    except ET.ParseError as e:
        failures.append("%s: not well-formed XML: %s" % (name, e))
        return None, None
    return root, svg


def title_of(element):
    t = element.find(SVG + "title")
    return None if t is None else t.text


def report_blocks(path):
    """Per window length, per column (pairs' two measures, then the averages), its values."""
    blocks = []
    with open(path, "rb") as f:
        for line in f.read().split(b"\r\n"):
            cells = line.split(b"\t")
            if line.startswith(b"DNA."):
                blocks.append([])
            elif line and cells[0][:1].isdigit():
                values = [float(c) for c in cells[1:]]
                if not blocks[-1]:
                    blocks[-1] = [[] for _ in values]
                for column, v in zip(blocks[-1], values):
                    column.append(v)
    return blocks


def ys(polyline):
    return [float(p.split(",")[1]) for p in polyline.get("points").split()]


def check_lines(root, report, measures, drawn):
    """The drawn pairs' lines and the averages hold the report's values of these measures."""
    blocks = report_blocks(report)
    charts = root.findall(SVG + "g")
    all_pairs = pairs(len(NAMES))
    for c, (chart, block) in enumerate(zip(charts, blocks)):
        lines = {title_of(p): p for p in chart.iter(SVG + "polyline")}
        want = set()
        for m, measure in enumerate(("S+Gaps", "S-Gaps")):
            if measure not in measures:
                continue
            columns = [(shown(NAMES[a]) + "/" + shown(NAMES[b]), 2 * k + m) for k, (a, b) in enumerate(all_pairs)
                       if (a, b) in drawn]
            columns.append(("Average", 2 * len(all_pairs) + m))
            for label, column in columns:
                title = label + " " + measure
                want.add(title)
                if title not in lines:
                    failures.append("chart %d has no line %r" % (c, title))
                    continue
                expected = [c * CHART_HEIGHT + TOP + (1 - v) * PLOT_HEIGHT for v in block[column]]
                got = ys(lines[title])
                if len(got) != len(expected) or any(abs(g - e) > 0.06 for g, e in zip(got, expected)):
                    failures.append("chart %d line %r is at %s, the report says %s" % (c, title, got, expected))
        if set(lines) != want:
            failures.append("chart %d draws %s, not %s" % (c, sorted(map(str, lines)), sorted(want)))


def check_fits(svg, name):
    """Drawn on a canvas twice as wide, nothing lies right of the chart's own edge."""
    tree = ET.parse(svg)
    root = tree.getroot()
    height = root.get("height")
    root.set("width", str(2 * WIDTH))
    root.set("viewBox", "0 0 %d %s" % (2 * WIDTH, height))
    wide = os.path.join(work, name + "-wide.svg")
    tree.write(wide)
    png = os.path.join(work, name + ".png")
    r = subprocess.run(["rsvg-convert", wide, "-o", png], capture_output=True, text=True)
    if r.returncode != 0:
        failures.append("rsvg-convert cannot draw %s: %s" % (name, r.stderr.strip()))
        return
    with Image.open(png) as im:
        # The box around every pixel that is not (nearly) white.
        ink = im.convert("L").point(lambda v: 255 if v < 250 else 0).getbbox()
    if ink is None:
        failures.append("%s: rsvg-convert drew nothing" % name)
    elif ink[2] > WIDTH:
        failures.append("%s: drawn out to x = %d, past the canvas's %d" % (name, ink[2], WIDTH))


def check_texts(root, name, drawn):
    """Titles name the input; legend entries name both sides of a pair, whole in their titles."""
    for c, chart in enumerate(root.findall(SVG + "g")):
        texts = list(chart.iter(SVG + "text"))
        heading = texts[0]
        if title_of(heading) != fasta:
            failures.append("%s chart %d: the title's full name is %r" % (name, c, title_of(heading)))
        text = "".join(heading.itertext())[len(title_of(heading) or ""):]
        suffix = ": window length %d, step 3" % (10, 25)[c]
        if not text.endswith(suffix) or not text.startswith("\u2026") or \
                not fasta.endswith(text[1:-len(suffix)]) or len(text) < len(suffix) + 20:
            failures.append("%s chart %d: the title shows %r" % (name, c, text))
        entries = {title_of(t): t.find(SVG + "title").tail or "" for t in texts[1:] if title_of(t) is not None}
        want = {shown(NAMES[a]) + "/" + shown(NAMES[b]) for a, b in pairs(len(NAMES)) if (a, b) in drawn}
        if set(entries) != want:
            failures.append("%s chart %d: legend entries %s, not %s" % (name, c, sorted(entries), sorted(want)))
        # No name holds a "/": each side is its name's start, cut with an ellipsis only if it must be,
        # and at least 5 characters of it show (the widest letters take 12 pixels each).
        for label, text in entries.items():
            for whole, part in zip(label.split("/"), text.split("/")):
                visible = part.rstrip("\u2026")
                cut = part.endswith("\u2026")
                if not whole.startswith(visible) or cut == (visible == whole) or len(visible) < min(len(whole), 5):
                    failures.append("%s chart %d: %r shown as %r in %r" % (name, c, whole, part, text))


everything = set(pairs(len(NAMES)))
root, svg = run(["--plot-measure", "both"], "both")
if root is not None:
    check_lines(root, os.path.join(work, "both.txt"), ("S+Gaps", "S-Gaps"), everything)
    check_texts(root, "both", everything)
    check_fits(svg, "both")

for args, measures in ((["--plot-measure", "nogaps"], ("S-Gaps",)), ([], ("S+Gaps",))):
    name = "measure-" + "-".join(measures)
    root, svg = run(args, name)
    if root is not None:
        check_lines(root, os.path.join(work, name + ".txt"), measures, everything)
        check_texts(root, name, everything)
        check_fits(svg, name)

# Patterns on either side, an escaped colon, an item standing for "A:*", blanks kept.
picks = {
    "m\\:1:W*": {(0, 3)},
    "W*:m\\:1": {(0, 3)},
    "caf*": {(0, 2), (1, 2), (2, 3)},
    "Homo sapiens*:W* end,caf?*:m?1": {(0, 1), (2, 3)},
}
for i, (pattern, drawn) in enumerate(picks.items()):
    root, svg = run(["--plot-pairs", pattern], "pairs%d" % i)
    if root is not None:
        check_lines(root, os.path.join(work, "pairs%d.txt" % i), ("S+Gaps",), drawn)
        check_texts(root, "pairs%d" % i, drawn)

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("ok")
