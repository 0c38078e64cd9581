#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the program's icon as a Windows .ico from the pixel art in
window/PixelArt.h (kProgramIcon and its palette), so that both windows
draw the one picture. Each size shows the art at the largest whole
multiple that fits, centred on a transparent ground where the size is not
itself a multiple (20, 24 and 40 px), every pixel one of the picture's
colours. The 256 px image is stored as PNG, as Windows reads it since
Vista; the small ones stay bitmaps.
    make-icon.py PIXELART_H OUT_ICO"""
import re
import struct
import sys
import zlib


def read_art(header):
    text = open(header, encoding="utf-8").read()
    palette = {}
    for letter, r, g, b, opaque in re.findall(
            r"case '(\w)': return \{0x(\w\w), 0x(\w\w), 0x(\w\w), (true|false)\}", text):
        palette[letter] = (int(r, 16), int(g, 16), int(b, 16), opaque == "true")
    body = re.search(r"kProgramIcon\[\] = \{(.*?)\};", text, re.S).group(1)
    rows = re.findall(r'"(\w+)"', body)
    return rows, palette


SIZES = (16, 20, 24, 32, 40, 48, 64, 256)


def pixels(rows, palette, size):
    """The picture as rows of (r, g, b, a), top row first."""
    n = len(rows)
    scale = size // n
    margin = (size - n * scale) // 2
    clear = (0, 0x80, 0x80, 0)
    out = []
    for y in range(size):
        line = []
        for x in range(size):
            ax, ay = (x - margin) // scale, (y - margin) // scale
            if 0 <= ax < n and 0 <= ay < n and x >= margin and y >= margin:
                r, g, b, opaque = palette.get(rows[ay][ax], (0, 0x80, 0x80, False))
                line.append((r, g, b, 0xFF if opaque else 0))
            else:
                line.append(clear)
        out.append(line)
    return out


def bitmap(image, size):
    data = bytearray()
    for line in reversed(image):  # bottom-up, as a BMP is
        for r, g, b, a in line:
            data += bytes((b, g, r, a))
    mask = bytes(((size + 31) // 32) * 4 * size)  # the alpha channel decides
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(data) + len(mask), 0, 0, 0, 0)
    return header + bytes(data) + mask


def png(image, size):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    raw = b"".join(b"\0" + b"".join(bytes(p) for p in line) for line in image)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    rows, palette = read_art(sys.argv[1])
    images = [(png if s == 256 else bitmap)(pixels(rows, palette, s), s) for s in SIZES]
    out = struct.pack("<HHH", 0, 1, len(SIZES))
    offset = 6 + 16 * len(SIZES)
    for size, image in zip(SIZES, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(sys.argv[2], "wb") as ico:
        ico.write(out + b"".join(images))


if __name__ == "__main__":
    main()
