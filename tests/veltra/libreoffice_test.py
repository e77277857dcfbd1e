#!/usr/bin/env python3
"""LibreOffice reads veltra's RTF as the window shows the view.

Annotates the example files and writes the RTF whole, in blocks of 60 columns, and for an
alignment wider than a letter page; LibreOffice converts them to PDF (and the whole one to HTML
as well). In each PDF, read with pdftotext -bbox: every line is one line (nothing wraps), its
words are the line's text, every line's text after its name starts at one x position (the
residues of every sequence line up), and the page is as wide as the RTF asks. In the HTML: a
sample of characters has the colours, backgrounds and styles the annotation gives them.

Usage: libreoffice_test.py [BUILD_DIR]   (default build; needs soffice from Debian's
libreoffice-writer and pdftotext from poppler-utils: CTest runs it through
tests/support/needs_tools.sh, which skips it where either is not installed)
"""
import html.parser
import os
import pathlib
import re
import subprocess
import sys
import tempfile

top = pathlib.Path(__file__).resolve().parent.parent.parent
build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else top / "build").resolve()
examples = top / "examples" / "veltra"
failures = 0


def check(ok, what):
    global failures
    failures += not ok
    print(f"{'ok  ' if ok else 'FAIL'} {what}")


def veltra(*args):
    return subprocess.run([build / "bin" / "veltra", *map(str, args)], check=True, capture_output=True).stdout


def convert(work, target, files):
    # A profile and a cache folder of its own, so that other LibreOffice runs (other tests, a
    # user's) are not met.
    subprocess.run(["soffice", f"-env:UserInstallation=file://{work}/profile", "--headless", "--convert-to", target,
                    "--outdir", work, *map(str, files)], check=True, capture_output=True,
                   env={**os.environ, "XDG_CACHE_HOME": f"{work}/cache"})


class Runs(html.parser.HTMLParser):
    """Each paragraph as a list of (character, format), the format from the enclosing elements."""

    def __init__(self):
        super().__init__()
        self.stack = []
        self.paragraphs = []

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        f = {}
        if tag == "p":
            self.paragraphs.append([])
        elif tag == "font" and "color" in a:
            f["color"] = a["color"].lower()
        elif tag == "span" and "background:" in a.get("style", ""):
            f["back"] = a["style"].split("background:")[1].split(";")[0].strip().lower()
        elif tag in ("b", "strong"):
            f["bold"] = True
        elif tag == "u":
            f["underline"] = True
        elif tag in ("strike", "s", "del"):
            f["strike"] = True
        self.stack.append((tag, f))

    def handle_endtag(self, tag):
        while self.stack:
            t, _ = self.stack.pop()
            if t == tag:
                break

    def handle_data(self, data):
        # Line breaks between tags are the HTML's own layout, not text.
        if not self.paragraphs or not self.stack or data.strip("\n") == "":
            return
        f = {}
        for _, g in self.stack:
            f.update(g)
        # HTML breaks its lines where blanks were.
        self.paragraphs[-1].extend((" " if c == "\n" else c, f) for c in data)


def pdf_pages(pdf):
    """Each page of the PDF as (width, lines), a line being its words as (xMin, xMax, text)."""
    xhtml = subprocess.run(["pdftotext", "-bbox", str(pdf), "-"], check=True, capture_output=True, text=True).stdout
    pages = []
    for page in re.findall(r'<page width="([\d.]+)" height="[\d.]+">(.*?)</page>', xhtml, re.S):
        rows = {}
        for x0, y0, x1, word in re.findall(
                r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">(.*?)</word>', page[1]):
            rows.setdefault(round(float(y0)), []).append((float(x0), float(x1), html.unescape(word)))
        pages.append((float(page[0]), [sorted(rows[y]) for y in sorted(rows)]))
    return pages


def check_pdf(name, pdf, text, rtf, numbered):
    """The PDF's lines against the view's text; numbered: the sequence lines carry column numbers."""
    pages = pdf_pages(pdf)
    lines = [line for _, page in pages for line in page]
    expected = [l for l in text.decode("latin-1").split("\n") if l]
    check(len(lines) == len(expected), f"{name}: {len(lines)} lines on {len(pages)} page(s), none wrapped")
    same = all("".join(w for _, _, w in line) == re.sub(r"[ \t]", "", want) for line, want in zip(lines, expected))
    check(same, f"{name}: every line's words are its text")
    # Where each line's text after its name starts: after the column number on a sequence line.
    starts, number_ends = set(), set()
    for line in lines:
        body = 2 if numbered and line[1][2].isdigit() and len(line) > 2 else 1
        starts.add(round(line[body][0], 1))
        if body == 2:
            number_ends.add(round(line[1][1], 1))
    check(len(starts) == 1, f"{name}: every line's residues and labels start at one x: {sorted(starts)}")
    if numbered:
        check(len(number_ends) == 1, f"{name}: the first column numbers end at one x: {sorted(number_ends)}")
    paper = int(re.search(rb"\\paperw(\d+)", rtf).group(1))
    check(all(abs(width - paper / 20) < 0.5 for width, _ in pages), f"{name}: the page is {paper / 1440:.2f} in wide")
    return paper


def check_formats(rtf_html):
    parser = Runs()
    parser.feed(rtf_html.read_text(encoding="utf-8"))
    lines = {}
    for p in parser.paragraphs:
        text = "".join(c for c, _ in p)
        name, _, rest = text.partition(">")
        # The first line of each name is its sequence line; label lines follow it.
        if name not in lines:
            prefix = len(name) + 3  # "> " and the tab
            lines[name] = (text[prefix:], [f for _, f in p][prefix:])
    labels = ["".join(c for c, _ in p) for p in parser.paragraphs]

    blue, lime, red, aqua, yellow = "#0000ff", "#00ff00", "#ff0000", "#00ffff", "#ffff00"
    # (sequence, alignment column from 1, residue, colour, background, styles)
    expected = [
        ("human", 9, "T", blue, yellow, {"underline", "bold"}),  # TATA-box, matching
        ("human", 12, "A", aqua, yellow, {"underline"}),  # the later length site wins: no bold
        ("human", 31, "G", lime, yellow, {"underline", "bold"}),  # Sp1 (case-sensitive)
        ("human", 37, "A", None, None, set()),  # no site, no conserved window
        ("human", 55, "T", red, None, {"underline", "bold"}),  # E-box outside the windows
        ("chimp", 55, "G", red, None, {"underline", "strike"}),  # E-box, mismatching residue
        ("chicken", 10, "T", blue, yellow, {"underline", "strike"}),  # TATA-box, mismatching residue
        ("chicken", 20, "-", red, yellow, {"underline"}),  # a gap inside a site: no residue mark
        ("rat", 40, "-", aqua, None, {"underline"}),  # a length site across the gap
        ("mouse", 36, "T", lime, yellow, {"underline", "strike"}),  # Sp1 GGGCGT: the last differs
    ]
    for name, column, residue, colour, back, styles in expected:
        text, formats = lines[name]
        f = formats[column - 1]
        seen = (text[column - 1], f.get("color"), f.get("back"),
                {s for s in ("bold", "underline", "strike") if f.get(s)})
        want = (residue, colour, back, styles)
        check(seen == want, f"{name} column {column}: {seen[0]!r} colour={seen[1]} background={seen[2]} "
              f"styles={sorted(seen[3])}" + ("" if seen == want else f"   expected {want}"))
    label_line = "human> \t........TATA..................Sp1.................Ebox.................."
    check(label_line in labels, f"label line under human: {label_line[8:]!r}")


def main():
    inputs = [examples / "promoters.fas", examples / "scores.txt", examples / "sites.txt"]
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        # An alignment wider than a letter page: the examples' first two sequences, 180 columns.
        fas = (examples / "promoters.fas").read_text().split("\n")
        (work / "wide.fas").write_text(f"{fas[0]}\n{fas[1] * 2}{fas[1][:36]}\n{fas[2]}\n{fas[3] * 2}{fas[3][:36]}\n")
        runs = {
            "whole": ([], inputs),
            "blocks of 60": (["--block", "60"], inputs),
            "wide": ([], [work / "wide.fas", *inputs[1:]]),
        }
        files = []
        for k, (name, (options, files_in)) in enumerate(runs.items()):
            rtf = work / f"view{k}.rtf"
            veltra(*options, "-o", rtf, *files_in)
            files.append(rtf)
        convert(work, "pdf", files)
        convert(work, "html", files[:1])
        papers = []
        for k, (name, (options, files_in)) in enumerate(runs.items()):
            text = veltra(*options, "--format", "text", *files_in)
            papers.append(check_pdf(name, work / f"view{k}.pdf", text, files[k].read_bytes(), bool(options)))
        check(papers[0] == 15840 and 15840 < papers[2] <= 22 * 1440,
              "the wide alignment's page is wider than letter, the examples' is letter")
        check_formats(work / "view0.html")
    print(f"{failures} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
