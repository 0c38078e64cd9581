# SPDX-License-Identifier: MIT
# A client on the accessibility bus that asks the window's MAC field what
# a careless tool might: the extents of a range over every int, and an
# insert whose length is huge; then, straight over the bus, calls of every
# other signature and with arguments missing, which the guard refuses, and
# one message of 64 MiB. Each must answer at once, leave the text as it was
# and the window answering; the process must not grow by more than a few
# megabytes.
#   atspi_client.py PID
import sys
import time

import pyatspi
from gi.repository import Gio, GLib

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


# Straight over the accessibility bus, as a client that does not use
# pyatspi might.
session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                            GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
bus = Gio.DBusConnection.new_for_address_sync(
    address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
    None, None)
destination, path = field.app.bus_name, field.path


def call(interface, member, signature=None, values=None, timeout=5000):
    body = GLib.Variant(f"({signature})", values) if signature is not None else None
    began = time.monotonic()
    try:
        reply = bus.call_sync(destination, path, interface, member, body, None, Gio.DBusCallFlags.NONE, timeout,
                              None)
        return reply, None, time.monotonic() - began
    except GLib.Error as error:
        return None, error, time.monotonic() - began


TEXT, EDIT = "org.a11y.atspi.Text", "org.a11y.atspi.EditableText"
refused = [
    (TEXT, "GetRangeExtents", "iii", (0, 2**31 - 1, 0)),
    (TEXT, "GetRangeExtents", "uuu", (0, 2**32 - 1, 0)),
    (TEXT, "GetRangeExtents", "iiuu", (0, 2**31 - 1, 0, 0)),
    (EDIT, "InsertText", "isu", (0, "x", 2**30)),
    (EDIT, "InsertText", "iss", (0, "x", "y")),
    (TEXT, "GetText", None, None),
    (TEXT, "GetText", "i", (0,)),
    ("org.freedesktop.DBus.Properties", "Get", None, None),
    ("org.freedesktop.DBus.Properties", "Get", "s", (TEXT,)),
    ("org.freedesktop.DBus.Properties", "Set", None, None),
    (TEXT, "GetBoundedRanges", None, None),
    (TEXT, "SetSelection", None, None),
    (EDIT, "DeleteText", None, None),
    (EDIT, "SetTextContents", None, None),
    ("org.a11y.atspi.Action", "DoAction", None, None),
    ("org.a11y.atspi.Component", "GetExtents", None, None),
    ("org.a11y.atspi.Component", "GetAccessibleAtPoint", None, None),
    ("org.a11y.atspi.Accessible", "GetChildAtIndex", None, None),
]
for interface, member, signature, values in refused:
    reply, error, took = call(interface, member, signature, values)
    print(f"{member}({signature or ''}) = {error.message if error else reply} in {took:.3f} s")
    assert error is not None and "InvalidArgs" in error.message, (member, signature)
    assert took < 1, (member, signature, took)

# One message of 64 MiB (over libdbus's default limit on messages held):
# refused, and the window answers on the bus after it.
reply, error, took = call(EDIT, "SetTextContents", "s", ("0" * (64 * 1024 * 1024),), timeout=60000)
print(f"SetTextContents(64 MiB) = {error.message if error else reply} in {took:.3f} s")
reply, error, took = call(TEXT, "GetText", "ii", (0, -1))
assert error is None and reply.unpack()[0] == "001A2B3C4D5E!", (error, reply)
print(f"GetText after it = {reply.unpack()[0]} in {took:.3f} s")
