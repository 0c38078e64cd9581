#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs a link command, then marks the Windows program it made (the
argument after -o) with its import section (.idata) writable, as linkers
before binutils 2.44 made it: the delay-load import libraries that
win32/CMakeLists.txt makes with dlltool keep their addresses there, and
their helper writes each one at its first call, which a read-only section
turns into a page fault. Changes nothing else, and nothing where the
section is writable already or there is none.
    writable-imports.py LINKER ARGUMENT...  (CMake's linker launcher)"""
import struct
import subprocess
import sys

IMAGE_SCN_MEM_WRITE = 0x80000000

command = sys.argv[1:]
status = subprocess.call(command)
if status != 0:
    sys.exit(status)
path = command[command.index("-o") + 1]
if not path.lower().endswith(".exe"):
    sys.exit(0)
with open(path, "r+b") as image:
    data = bytearray(image.read())
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        sys.exit(f"{path}: no PE header")
    sections, = struct.unpack_from("<H", data, pe + 6)
    optional_size, = struct.unpack_from("<H", data, pe + 20)
    table = pe + 24 + optional_size
    for i in range(sections):
        header = table + 40 * i
        if data[header:header + 8].rstrip(b"\0") != b".idata":
            continue
        flags, = struct.unpack_from("<I", data, header + 36)
        if not flags & IMAGE_SCN_MEM_WRITE:
            struct.pack_into("<I", data, header + 36, flags | IMAGE_SCN_MEM_WRITE)
            image.seek(header + 36)
            image.write(data[header + 36:header + 40])
