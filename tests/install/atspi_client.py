# SPDX-License-Identifier: MIT
# A client on the accessibility bus that asks the window's MAC field what
# a careless tool might: the extents of a range over every int, and an
# insert whose length is huge. Each must answer at once, leave the text as
# it was and the window answering; the process must not grow by more than
# a few megabytes.
#   atspi_client.py PID
import sys
import time

import pyatspi

pid = int(sys.argv[1])


def find_app():
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid:
                return app
        time.sleep(0.1)
    sys.exit("the window never came on the bus")


def find_field(node, name):
    if node.getRoleName() == "text" and any(
        r.getTarget(i).name == name for r in node.getRelationSet() for i in range(r.getNTargets())
    ):
        return node
    for child in node:
        found = find_field(child, name) if child is not None else None
        if found:
            return found
    return None


def peak_kib():
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


field = None
for _ in range(50):
    field = find_field(find_app(), "MAC Adresa :")
    if field:
        break
    time.sleep(0.1)
if not field:
    sys.exit("no MAC field on the bus")
text = field.queryText()
editable = field.queryEditableText()
assert text.getText(0, -1) == "001A2B3C4D5E", text.getText(0, -1)
peak = peak_kib()

for start, end in [(0, 2**31 - 1), (-(2**31), 2**31 - 1), (5, 2**31 - 1), (0, -1)]:
    began = time.monotonic()
    x, y, width, height = text.getRangeExtents(start, end, pyatspi.DESKTOP_COORDS)
    print(f"GetRangeExtents({start}, {end}) = {x}, {y}, {width}, {height} in {time.monotonic() - began:.3f} s")
    assert width > 0 and height > 0, (start, end)

began = time.monotonic()
refused = editable.insertText(0, "x", 2**30)
print(f"InsertText(0, 'x', 2^30) = {refused} in {time.monotonic() - began:.3f} s")
assert not refused
assert editable.insertText(12, "!", 1)
assert text.getText(0, -1) == "001A2B3C4D5E!", text.getText(0, -1)

grown = peak_kib() - peak
print(f"peak memory grew by {grown} KiB")
assert grown < 16 * 1024, grown
