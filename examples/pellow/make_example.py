#!/usr/bin/env python3
"""Writes gel.bmp: an 8-bit BMP of an electrophoresis gel, 6 lanes of bands on a dark ground,
with a 256-entry palette running from black through blue to white. No pixel uses the indices 10
to 12, which a frame gives to its own colours."""
import math
import struct

WIDTH, HEIGHT = 150, 100
LANES = [[18, 30, 47, 70], [22, 47, 61], [18, 35, 70, 84], [30, 52], [22, 41, 61, 78], [18, 30, 47, 70]]


def intensity(x, y):
    lane = (x - 8) // 23
    if lane < 0 or lane >= len(LANES) or (x - 8) % 23 > 17:
        return 4
    return min(255, 16 + sum(int(240 * math.exp(-((y - b) / 1.6) ** 2)) for b in LANES[lane]))


def main():
    stride = (WIDTH + 3) // 4 * 4
    offset = 14 + 40 + 256 * 4
    palette = b"".join(bytes((min(255, 2 * i), max(0, 2 * i - 255), max(0, 2 * i - 255), 0)) for i in range(256))
    rows = b"".join(bytes(intensity(x, y) for x in range(WIDTH)) + bytes(stride - WIDTH)
                    for y in reversed(range(HEIGHT)))
    with open("gel.bmp", "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", offset + len(rows), 0, 0, offset))
        f.write(struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 0, len(rows), 2835, 2835, 256, 0))
        f.write(palette + rows)


if __name__ == "__main__":
    main()
