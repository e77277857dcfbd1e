#!/usr/bin/env python3
"""rsvg-convert draws veltra's SVG as the document says, and any XML reader takes it.

Annotates the example files as SVG and renders the picture with rsvg-convert. At a few chosen
residues of human's line (a binding site, a residue of a conserved window, a plain residue) the
colours read from the picture are those the SVG gives them: the background between the letters,
the darkest ink of the letter, the underline under a site. The chosen residues carry what they
were chosen for, so a picture without marks fails. Then names and labels full of markup
characters: the SVG is well-formed XML (Python's parser) and holds them as they were given.

Usage: svg_render_test.py [BUILD_DIR]   (default build; needs rsvg-convert from Debian's
librsvg2-bin and Pillow: CTest runs it through tests/support/needs_tools.sh, which skips it where
either is not installed)
"""
import pathlib
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

from PIL import Image

top = pathlib.Path(__file__).resolve().parent.parent.parent
build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else top / "build").resolve()
examples = top / "examples" / "veltra"
NS = "{http://www.w3.org/2000/svg}"
# The writer's layout: cells of Courier New's advance at 15 pixels, rows of 17, a margin of 8.
CELL, ROW, MARGIN = 15 * 1229 / 2048, 17, 8
ZOOM = 2
failures = 0


def check(ok, what):
    global failures
    failures += not ok
    print(f"{'ok  ' if ok else 'FAIL'} {what}")


def veltra(*args):
    subprocess.run([build / "bin" / "veltra", *map(str, args)], check=True)


def rgb(hex_colour):
    return tuple(int(hex_colour[i : i + 2], 16) for i in (1, 3, 5))


class Picture:
    """What the SVG says of each cell: its letter, text colour, background and lines."""

    def __init__(self, path):
        self.root = ElementTree.parse(path).getroot()
        group = self.root.find(NS + "g")
        self.ink = rgb(group.get("fill"))
        self.cells = {}
        for e in group:
            y = int(e.get("y"))
            row, offset = divmod(y - MARGIN, ROW)
            first = round((float(e.get("x")) - MARGIN) / CELL)
            if e.tag == NS + "text":
                for k, letter in enumerate(e.text):
                    cell = self.cells.setdefault((row, first + k), {})
                    cell.update(letter=letter, ink=rgb(e.get("fill", group.get("fill"))))
            elif e.tag == NS + "rect":
                kind = "back" if int(e.get("height")) == ROW else "under" if offset == 14 else "strike"
                for c in range(first, first + round(float(e.get("width")) / CELL)):
                    self.cells.setdefault((row, c), {})[kind] = rgb(e.get("fill"))

    def texts(self):
        return "".join(e.text or "" for e in self.root.iter(NS + "text"))


def near(a, b, tolerance):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def check_pixels(image, picture, row, cell, what):
    said = picture.cells[(row, cell)]
    back = said.get("back", (255, 255, 255))
    left, top = (MARGIN + cell * CELL) * ZOOM, (MARGIN + row * ROW) * ZOOM
    middle = int(left + CELL * ZOOM / 2)
    # Two pixels under the row's top no letter reaches.
    shown_back = image.getpixel((middle, int(top + 2 * ZOOM)))[:3]
    check(shown_back == back, f"{what}: background {shown_back} drawn, {back} in the SVG")
    # The letter's darkest pixel, within the cell from the capitals' top to the baseline.
    box = [
        image.getpixel((x, y))[:3]
        for x in range(int(left) + 1, int(left + CELL * ZOOM) - 1)
        for y in range(int(top + 4 * ZOOM), int(top + 13 * ZOOM))
    ]
    darkest = min(box, key=lambda p: sum(abs(a - b) for a, b in zip(p, said["ink"])))
    check(near(darkest, said["ink"], 40), f"{what}: letter drawn in {darkest}, {said['ink']} in the SVG")
    if "under" in said:
        shown_line = image.getpixel((middle, int(top + 14 * ZOOM) + 1))[:3]
        check(shown_line == said["under"], f"{what}: underline {shown_line} drawn, {said['under']} in the SVG")
    return said


def main():
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        svg, png = work / "promoters.svg", work / "promoters.png"
        veltra("-o", svg, examples / "promoters.fas", examples / "scores.txt", examples / "sites.txt")
        subprocess.run(["rsvg-convert", "-z", str(ZOOM), "-o", png, svg], check=True)
        image = Image.open(png).convert("RGB")
        picture = Picture(svg)
        width, height = float(picture.root.get("width")), float(picture.root.get("height"))
        check(all(abs(a - b * ZOOM) < 1 for a, b in zip(image.size, (width, height))), f"picture of {image.size} pixels")
        body = min(c for (r, c), cell in picture.cells.items() if r == 0 and cell.get("letter") == "G")
        # human's residue 9 starts the TATA site, 1 lies in a conserved window, 40 in neither.
        site = check_pixels(image, picture, 0, body + 8, "site residue")
        window = check_pixels(image, picture, 0, body, "window residue")
        plain = check_pixels(image, picture, 0, body + 39, "plain residue")
        check(site["ink"] != picture.ink and site.get("under") == site["ink"], "the site is coloured and underlined")
        check(window.get("back") == (255, 255, 0) and window["ink"] == picture.ink, "the window is yellow")
        check("back" not in plain and plain["ink"] == picture.ink and "under" not in plain, "the plain one is plain")

        # Markup characters in a name, a set's name (the reader drops its blanks) and a label.
        name, set_name, label = "h<&>\"'1", "Sp1<&\"'>set", "L<&>"
        (work / "marked.fas").write_text(f">{name}\nGCTAAAGATATAAACATAACATACACG\n")
        (work / "sites.txt").write_text(
            f"sites\n[TF]\nName = {set_name}\nMatchType = direct\n[[TABLE]]\n{name} 9 {label} TATAAA\n*\n"
        )
        (work / "scores.txt").write_text(
            "s\n[SCORES]\nScoreNames = ML ;\nNSummaryStats = 1\n[[STATS]]\nThresh 0.05\n[[TABLE]]\n1 12 0.01\n"
        )
        marked = work / "marked.svg"
        veltra("-o", marked, work / "marked.fas", work / "scores.txt", work / "sites.txt")
        try:
            texts = Picture(marked).texts()
            check(name + "> " in texts and set_name + ": binding sites" in texts and label in texts,
                  "names and labels are well-formed XML and read back as given")
        except ElementTree.ParseError as error:
            check(False, f"the SVG is not well-formed XML: {error}")
    if failures:
        sys.exit(1)


main()
