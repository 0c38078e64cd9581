#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes a zip of one folder that is the same bytes wherever and whenever
it is made: names in sorted order, each entry's time that of
SOURCE_DATE_EPOCH, no owner or extra fields.
    stored-zip.py OUT_ZIP BASE FOLDER   (FOLDER relative to BASE)"""
import os
import sys
import time
import zipfile


def main():
    out, base, folder = sys.argv[1:4]
    stamp = time.gmtime(int(os.environ["SOURCE_DATE_EPOCH"]))[:6]
    paths = []
    for top, dirs, files in os.walk(os.path.join(base, folder)):
        dirs.sort()
        paths += [os.path.join(top, name) for name in sorted(files)]
    with zipfile.ZipFile(out, "w") as archive:
        for path in paths:
            entry = zipfile.ZipInfo(os.path.relpath(path, base).replace(os.sep, "/"), stamp)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.external_attr = 0o644 << 16
            entry.create_system = 0  # as Windows' own zips, whoever made it
            with open(path, "rb") as data:
                archive.writestr(entry, data.read(), compresslevel=9)


if __name__ == "__main__":
    main()
