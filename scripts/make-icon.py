#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the program's icon as a Windows .ico from the pixel art in
window/PixelArt.h (kProgramIcon and its palette), so that both windows
draw the one picture. Each size is a whole multiple of the 16-pixel art,
every pixel one of the picture's colours.
    make-icon.py PIXELART_H OUT_ICO"""
import re
import struct
import sys


def read_art(header):
    text = open(header, encoding="utf-8").read()
    palette = {}
    for letter, r, g, b, opaque in re.findall(
            r"case '(\w)': return \{0x(\w\w), 0x(\w\w), 0x(\w\w), (true|false)\}", text):
        palette[letter] = (int(r, 16), int(g, 16), int(b, 16), opaque == "true")
    body = re.search(r"kProgramIcon\[\] = \{(.*?)\};", text, re.S).group(1)
    rows = re.findall(r'"(\w+)"', body)
    return rows, palette


def bitmap(rows, palette, size):
    n = len(rows)
    pixels = bytearray()
    for y in reversed(range(size)):  # bottom-up, as a BMP is
        row = rows[y * n // size]
        for x in range(size):
            r, g, b, opaque = palette.get(row[x * n // size], (0, 0x80, 0x80, False))
            pixels += bytes((b, g, r, 0xFF if opaque else 0))
    mask = bytes(((size + 31) // 32) * 4 * size)  # the alpha channel decides
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    return header + bytes(pixels) + mask


def main():
    rows, palette = read_art(sys.argv[1])
    sizes = (16, 32, 48, 256)
    images = [bitmap(rows, palette, s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for size, image in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(sys.argv[2], "wb") as ico:
        ico.write(out + b"".join(images))


if __name__ == "__main__":
    main()
