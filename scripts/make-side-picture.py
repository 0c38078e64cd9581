#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the installer's side picture, the 164 x 314 bitmap of its
finish page, from the program's pixel art in window/PixelArt.h (the icon's
picture, as make-icon.py reads it): the art at eight times its size,
centred near the top of a white ground, every pixel one of its colours.
    make-side-picture.py PIXELART_H OUT_BMP"""
import os
import runpy
import struct
import sys

WIDTH, HEIGHT, SCALE, TOP = 164, 314, 8, 48


def read_art(header):
    """The icon's picture, read as make-icon.py reads it."""
    maker = os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-icon.py")
    return runpy.run_path(maker)["read_art"](header)


def main():
    rows, palette = read_art(sys.argv[1])
    n = len(rows)
    left = (WIDTH - n * SCALE) // 2
    white = (0xFF, 0xFF, 0xFF)
    stride = (WIDTH * 3 + 3) // 4 * 4
    data = bytearray()
    for y in reversed(range(HEIGHT)):  # bottom-up, as a BMP is
        line = bytearray()
        for x in range(WIDTH):
            ax, ay = (x - left) // SCALE, (y - TOP) // SCALE
            colour = white
            if x >= left and y >= TOP and ax < n and ay < n:
                r, g, b, opaque = palette.get(rows[ay][ax], (0, 0, 0, False))
                if opaque:
                    colour = (r, g, b)
            line += bytes((colour[2], colour[1], colour[0]))
        data += line + bytes(stride - len(line))
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(sys.argv[2], "wb") as out:
        out.write(header + info + bytes(data))


if __name__ == "__main__":
    main()
