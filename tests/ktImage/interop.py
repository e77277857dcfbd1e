"""BMP files made by Pillow and ImageMagick, and their decodings, for the interoperability test.

  interop.py make DIR       writes DIR/<variant>.bmp, files of many kinds, made by the two
  interop.py decode FILE..  writes FILE.pil.rgb (Pillow's pixels as RGB bytes), for palette
                            images FILE.pil.idx and FILE.pil.pal (indices and RGB palette), or
                            FILE.pil.err when Pillow cannot read it; and FILE.im.rgb
                            (ImageMagick's pixels as RGB bytes)
"""
import os
import subprocess
import sys

from PIL import Image

CONVERT = os.environ.get("KT_CONVERT", "convert")


def picture(width, height):
    """An RGB picture whose every pixel differs from its neighbours; odd width for row padding."""
    im = Image.new("RGB", (width, height))
    im.putdata([((x * 37 + y * 11) % 256, (x * 5 + y * 71) % 256, (x * y * 13 + 50) % 256)
                for y in range(height) for x in range(width)])
    return im


def make(folder):
    src = picture(13, 7)
    png = os.path.join(folder, "source.png")
    src.save(png)
    out = lambda name: os.path.join(folder, name + ".bmp")
    src.quantize(200).save(out("pil-8bit"))
    src.quantize(200).convert("L").save(out("pil-grey"))
    src.convert("1").save(out("pil-1bit"))
    src.save(out("pil-24bit"))
    rgba = src.convert("RGBA")
    rgba.putalpha(200)
    rgba.save(out("pil-32bit"))
    magick = {
        "im-8bit": ["-colors", "200", "-type", "Palette", "-compress", "None", "BMP3:"],
        "im-rle8": ["-colors", "200", "-type", "Palette", "-compress", "RLE", "BMP3:"],
        "im-4bit": ["-colors", "12", "-type", "Palette", "BMP3:"],
        "im-1bit": ["-colors", "2", "-type", "Palette", "BMP3:"],
        "im-core": ["-colors", "200", "-type", "Palette", "BMP2:"],
        "im-24bit": ["-type", "TrueColor", "BMP3:"],
        "im-v5-8bit": ["-colors", "200", "-type", "Palette", "BMP:"],
        "im-v5-32bit": ["-alpha", "set", "-channel", "A", "-evaluate", "set", "80%", "+channel", "BMP:"],
        "im-rgb565": ["-define", "bmp:subtype=RGB565", "BMP:"],
        "im-rgb555": ["-define", "bmp:subtype=RGB555", "BMP:"],
        "im-argb4444": ["-alpha", "set", "-define", "bmp:subtype=ARGB4444", "BMP:"],
    }
    for name, args in magick.items():
        *options, prefix = args
        subprocess.run([CONVERT, png] + options + [prefix + out(name)], check=True)


def decode(files):
    for f in files:
        try:
            im = Image.open(f)
            im.load()
        except OSError as e:
            with open(f + ".pil.err", "w") as o:
                o.write(str(e))
            continue
        with open(f + ".pil.rgb", "wb") as o:
            o.write(im.convert("RGB").tobytes())
        if im.mode == "P":
            with open(f + ".pil.idx", "wb") as o:
                o.write(im.tobytes())
            with open(f + ".pil.pal", "wb") as o:
                o.write(bytes(im.getpalette()))
    for f in files:
        subprocess.run([CONVERT, f, "-depth", "8", "rgb:" + f + ".im.rgb"], check=True)


if __name__ == "__main__":
    {"make": lambda: make(sys.argv[2]), "decode": lambda: decode(sys.argv[2:])}[sys.argv[1]]()
