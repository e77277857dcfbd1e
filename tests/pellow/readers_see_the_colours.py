#!/usr/bin/env python3
"""Pillow and ImageMagick read pellow's framed images with the image's own colours where they
must stay, and changed exactly where pellow says so.

An 8-bit image made by Pillow uses palette slots 10 to 12, which the frame's colours take by
default: slot 10 already holds the frame's white, 11 and 12 do not, so three pixels change and
pellow says so. With --keep-colours every pixel keeps its colour and nothing is said.

Usage: readers_see_the_colours.py PELLOW WORKDIR. CTest runs it through
tests/support/needs_tools.sh, which skips it where Pillow or ImageMagick is not installed."""
import os
import subprocess
import sys

from PIL import Image

pellow, work = sys.argv[1], sys.argv[2]
os.makedirs(work, exist_ok=True)

WIDTH, HEIGHT, FRAME = 5, 2, 2
INDICES = [10, 11, 12, 13, 10, 1, 2, 10, 12, 3]
palette = []
for i in range(16):
    palette += [255, 255, 255] if i == 10 else [16 * i, 100, 255 - 16 * i]
source = Image.new("P", (WIDTH, HEIGHT))
source.putpalette(palette)
source.putdata(INDICES)
source_file = os.path.join(work, "source.bmp")
source.save(source_file)

MAJOR, MINOR = (0, 0, 0), (128, 128, 128)  # pellow's default mark colours
failures = []


def pillow(path):
    with Image.open(path) as im:
        return list(im.convert("RGB").getdata()), im.size


def imagemagick(path):
    run = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True)
    if run.returncode != 0:
        raise RuntimeError(run.stderr.decode(errors="replace").strip())
    data = run.stdout
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True, check=True)
    return [tuple(data[i:i + 3]) for i in range(0, len(data), 3)], tuple(map(int, size.stdout.split()))


def frame(args, name):
    out = os.path.join(work, name)
    run = subprocess.run([pellow, "--frame-size", str(FRAME), "--minor"] + args + ["-o", out, source_file],
                         capture_output=True, text=True)
    if run.returncode != 0:
        failures.append("pellow %s: exit %d: %s" % (" ".join(args), run.returncode, run.stderr.strip()))
    return out, run.stderr


def check(reader_name, reader, framed, expected_inner):
    try:
        seen, _ = reader(source_file)
        pixels, size = reader(framed)
    except Exception as e:  # the reader's own words
        failures.append("%s cannot read %s: %s" % (reader_name, os.path.basename(framed), e))
        return
    want = (WIDTH + 2 * FRAME, HEIGHT + 2 * FRAME)
    if size != want:
        failures.append("%s reads %s as %s, not %s" % (reader_name, os.path.basename(framed), size, want))
        return
    for y in range(HEIGHT):
        for x in range(WIDTH):
            got = pixels[(y + FRAME) * want[0] + x + FRAME]
            expected = expected_inner.get((x, y), seen[y * WIDTH + x])
            if got != expected:
                failures.append("%s: %s pixel (%d, %d) is %s, not %s" %
                                (reader_name, os.path.basename(framed), x, y, got, expected))
    if pixels[0] != (255, 255, 255):
        failures.append("%s: %s band is %s, not white" % (reader_name, os.path.basename(framed), pixels[0]))


default, said = frame([], "default.bmp")
note = ("pellow: 3 pixels of the image use palette slots 10 to 12 and take the frame and mark colours "
        "(--keep-colours keeps their colours)\n")
if said != note:
    failures.append("pellow said %r, not %r" % (said, note))
kept, said_kept = frame(["--keep-colours"], "kept.bmp")
if said_kept:
    failures.append("pellow --keep-colours said %r" % said_kept)
# Slot 11 takes the major colour, slot 12 the minor one; the white slot 10 shows as it did.
changed = {(1, 0): MAJOR, (2, 0): MINOR, (3, 1): MINOR}
for reader_name, reader in (("Pillow", pillow), ("ImageMagick", imagemagick)):
    check(reader_name, reader, default, changed)
    check(reader_name, reader, kept, {})

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("ok")
