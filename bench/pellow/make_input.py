#!/usr/bin/env python3
"""Writes an uncompressed 8-bit BMP of WIDTH x HEIGHT with a 256-colour palette (a diagonal ramp)."""
import struct
import sys


def main():
    path, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    stride = (width + 3) // 4 * 4
    offset = 14 + 40 + 256 * 4
    header = b"BM" + struct.pack("<IHHI", offset + stride * height, 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, stride * height, 2835, 2835, 256, 0)
    palette = b"".join(bytes((i, 255 - i, (i * 7) % 256, 0)) for i in range(256))
    ramp = bytes(range(256)) * ((width + 255) // 256 + 1)
    pad = bytes(stride - width)
    with open(path, "wb") as f:
        f.write(header + info + palette)
        for y in range(height):
            f.write(ramp[y % 256:y % 256 + width] + pad)


if __name__ == "__main__":
    main()
