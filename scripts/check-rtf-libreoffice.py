#!/usr/bin/env python3
"""Checks that LibreOffice shows veltra's RTF with its marks: annotates the example files, has
LibreOffice convert the RTF to HTML, and compares a few characters' colours, backgrounds and
styles with what the annotation must give them.

Usage: scripts/check-rtf-libreoffice.py [BUILD_DIR]   (default build; needs soffice, Debian
libreoffice-writer or libreoffice-writer-nogui). Not part of the test suite: LibreOffice is large
and slow to start.
"""
import html.parser
import pathlib
import subprocess
import sys
import tempfile

top = pathlib.Path(__file__).resolve().parent.parent
build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else top / "build").resolve()
examples = top / "examples" / "veltra"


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


def main():
    with tempfile.TemporaryDirectory() as work:
        rtf = pathlib.Path(work) / "promoters.rtf"
        subprocess.run([build / "bin" / "veltra", "-o", rtf, examples / "promoters.fas", examples / "scores.txt",
                        examples / "sites.txt"], check=True)
        subprocess.run(["soffice", "--headless", "--convert-to", "html", "--outdir", work, rtf], check=True,
                       capture_output=True)
        parser = Runs()
        parser.feed((pathlib.Path(work) / "promoters.html").read_text(encoding="utf-8"))
    lines = {}
    for p in parser.paragraphs:
        text = "".join(c for c, _ in p)
        name, _, rest = text.partition(">")
        # The first line of each name is its sequence line; label lines follow it.
        key = name if name not in lines else None
        if key:
            prefix = len(name) + 3  # "> " and the tab
            lines[key] = (text[prefix:], [f for _, f in p][prefix:], p)
    labels = [("".join(c for c, _ in p)) for p in parser.paragraphs]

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
    failures = 0
    for name, column, residue, colour, back, styles in expected:
        text, formats, _ = lines[name]
        f = formats[column - 1]
        seen = (text[column - 1], f.get("color"), f.get("back"),
                {s for s in ("bold", "underline", "strike") if f.get(s)})
        want = (residue, colour, back, styles)
        ok = seen == want
        failures += not ok
        print(f"{'ok  ' if ok else 'FAIL'} {name:8} column {column:2}: {seen[0]!r} colour={seen[1]} "
              f"background={seen[2]} styles={sorted(seen[3])}" + ("" if ok else f"   expected {want}"))
    label_line = "human> \t........TATA..................Sp1.................Ebox.................."
    ok = label_line in labels
    failures += not ok
    print(f"{'ok  ' if ok else 'FAIL'} label line under human: {label_line[8:]!r}")
    print(f"{len(parser.paragraphs)} lines read back, {failures} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
