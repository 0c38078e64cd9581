#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The layout of docs/DEVELOPING.md matches the tree: every path its
layout names exists (a path from the top, or a folder or a file named in
a folder's row, found in that folder), and every folder of the tree's top
level (but for the build's own) has its row in the table.
    layout.py SOURCE_ROOT"""
import os
import re
import sys

root = sys.argv[1]
text = open(os.path.join(root, "docs", "DEVELOPING.md"), encoding="utf-8").read()
start = text.index("## Layout")
layout = text[start:text.index("\n## ", start + 1)]
failures = []


def found_under(folder, name):
    for _, folders, files in os.walk(os.path.join(root, folder)):
        if name.rstrip("/") in folders + files:
            return True
    return False


def is_path(token):
    # A file or folder of the tree, not a command, a variable, a class or
    # a place on an installed system.
    if token.startswith(("/", "~", "$", "-")) or "*" in token or "(" in token:
        return False
    return "/" in token or re.search(r"\.(h|cpp|cmake|nsi|nsh|in|sh|py|txt|md|scd|png|svg|def)$", token)


rows = {}
for line in layout.splitlines():
    match = re.match(r"^\| `([^`]+)/` \| (.*)\|$", line)
    if match:
        rows[match.group(1)] = match.group(2)
for folder, row in rows.items():
    for token in re.findall(r"`([^`\s]+)`", row):
        if not is_path(token):
            continue
        if os.path.exists(os.path.join(root, token.rstrip("/"))) or found_under(folder, token.split("/")[-1] or token):
            continue
        failures.append(f"the layout's row for {folder}/ names {token}, which is not in the tree")
for token in re.findall(r"`([^`\s]+)`", "\n".join(l for l in layout.splitlines() if not l.startswith("|"))):
    if is_path(token) and "/" in token and not os.path.exists(os.path.join(root, token.rstrip("/"))):
        failures.append(f"the layout names {token}, which is not in the tree")
for entry in sorted(os.listdir(root)):
    if os.path.isdir(os.path.join(root, entry)) and not entry.startswith((".", "build", "dist", "obj-", "debian")):
        if entry not in rows:
            failures.append(f"the folder {entry}/ has no row in the layout's table")
for failure in failures:
    print(failure, file=sys.stderr)
sys.exit(1 if failures else 0)
