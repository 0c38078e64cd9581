# SPDX-License-Identifier: MIT
# A client on the accessibility bus that asks the window's MAC field what
# a careless tool might: the extents of a range over every int, and an
# insert whose length is huge; then, straight over the bus, the calls a
# screen reader and a magnifier make, each answered, and on every kind of
# object the window exports the calls the guard refuses (another
# signature, arguments missing or out of bounds, an interface the object
# lacks, a method no interface declares, an object that is not there) and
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
try:
    refused = not editable.insertText(0, "x", 2**30)
except GLib.Error as error:
    refused = "InvalidArgs" in error.message or "out of bounds" in error.message
print(f"InsertText(0, 'x', 2^30) refused: {refused} in {time.monotonic() - began:.3f} s")
assert refused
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


def call(interface, member, signature=None, values=None, timeout=5000, at=None):
    body = GLib.Variant(f"({signature})", values) if signature is not None else None
    began = time.monotonic()
    try:
        reply = bus.call_sync(destination, at or path, interface, member, body, None, Gio.DBusCallFlags.NONE,
                              timeout, None)
        return reply, None, time.monotonic() - began
    except GLib.Error as error:
        return None, error, time.monotonic() - began


def still_answers():
    reply, error, took = call(TEXT, "GetText", "ii", (0, -1))
    assert error is None and took < 1, (error, took)
    return reply.unpack()[0]


TEXT, EDIT = "org.a11y.atspi.Text", "org.a11y.atspi.EditableText"
ACCESSIBLE, PROPERTIES = "org.a11y.atspi.Accessible", "org.freedesktop.DBus.Properties"
root = "/org/a11y/atspi/accessible/root"
label = next(r.getTarget(0) for r in field.getRelationSet() if r.getNTargets()).path
window = find_app()[0].path

# What a screen reader and a magnifier ask, each answered.
answered = [
    (path, TEXT, "GetText", "ii", (0, -1)),
    (path, TEXT, "GetTextAtOffset", "iu", (3, 1)),
    (path, TEXT, "GetCharacterAtOffset", "i", (12,)),
    (path, TEXT, "GetCharacterExtents", "iu", (0, 0)),
    (path, TEXT, "GetAttributeRun", "ib", (0, False)),
    (path, TEXT, "GetNSelections", "", ()),
    (path, ACCESSIBLE, "GetChildren", "", ()),
    (path, ACCESSIBLE, "GetState", "", ()),
    (path, ACCESSIBLE, "GetRelationSet", "", ()),
    (path, ACCESSIBLE, "GetInterfaces", "", ()),
    (path, "org.a11y.atspi.Component", "GetExtents", "u", (0,)),
    (path, PROPERTIES, "Get", "ss", (ACCESSIBLE, "Name")),
    (path, PROPERTIES, "Get", "ss", (TEXT, "CaretOffset")),
    (label, ACCESSIBLE, "GetRole", "", ()),
    (window, ACCESSIBLE, "GetChildAtIndex", "i", (0,)),
    (root, ACCESSIBLE, "GetChildren", "", ()),
    (root, PROPERTIES, "Get", "ss", ("org.a11y.atspi.Application", "ToolkitName")),
    # Every property the field's and the root's interfaces declare, read;
    # the one the registry writes, written (the program replies for Qt).
    *[(path, PROPERTIES, "Get", "ss", (ACCESSIBLE, name)) for name in ("Name", "Description", "Parent", "ChildCount")],
    (path, PROPERTIES, "Get", "ss", (TEXT, "CharacterCount")),
    (path, PROPERTIES, "Get", "ss", ("org.a11y.atspi.Action", "NActions")),
    *[(root, PROPERTIES, "Get", "ss", ("org.a11y.atspi.Application", name)) for name in ("Version", "Id")],
    (root, PROPERTIES, "Set", "ssv", ("org.a11y.atspi.Application", "Id", GLib.Variant("i", 7))),
]
for at, interface, member, signature, values in answered:
    reply, error, took = call(interface, member, signature, values, at=at)
    print(f"{at.rsplit('/', 1)[1]} {member}{values} = {error.message if error else 'answered'} in {took:.3f} s")
    assert error is None and took < 1, (at, member, values, error and error.message)

# Declared properties that Qt's bridge answers by its version: a value, or
# its own error, at once either way, and the window answering after.
for at, interface, name in [(path, ACCESSIBLE, "Locale"), (path, ACCESSIBLE, "AccessibleId"),
                            (path, ACCESSIBLE, "HelpText"), (root, "org.a11y.atspi.Application", "AtspiVersion")]:
    reply, error, took = call(PROPERTIES, "Get", "ss", (interface, name), at=at)
    print(f"{at.rsplit('/', 1)[1]} Get({name}) = {error.message[:80] if error else 'answered'} in {took:.3f} s")
    assert took < 1, (at, name, took)
    assert still_answers() == "001A2B3C4D5E!"

# Refused at once with the error the call deserves, on every kind of object,
# the window answering after each.
refused = [
    (path, TEXT, "GetRangeExtents", "iii", (0, 2**31 - 1, 0), "InvalidArgs"),
    (path, TEXT, "GetRangeExtents", "uuu", (0, 2**32 - 1, 0), "InvalidArgs"),
    (path, TEXT, "GetRangeExtents", "iiuu", (0, 2**31 - 1, 0, 0), "InvalidArgs"),
    (path, EDIT, "InsertText", "isu", (0, "x", 2**30), "InvalidArgs"),
    (path, EDIT, "InsertText", "iss", (0, "x", "y"), "InvalidArgs"),
    (path, TEXT, "GetText", None, None, "InvalidArgs"),
    (path, TEXT, "GetText", "i", (0,), "InvalidArgs"),
    (path, TEXT, "GetText", "ii", (0, 2**31 - 1), "InvalidArgs"),
    (path, TEXT, "GetCharacterAtOffset", "i", (-(2**31),), "InvalidArgs"),
    (path, EDIT, "CutText", "ii", (0, -(2**31)), "InvalidArgs"),
    (path, EDIT, "DeleteText", "ii", (13, 14), "InvalidArgs"),
    (path, "org.a11y.atspi.Action", "DoAction", "i", (2**31 - 1,), "InvalidArgs"),
    (path, PROPERTIES, "Get", None, None, "InvalidArgs"),
    (path, PROPERTIES, "Get", "s", (TEXT,), "InvalidArgs"),
    (path, PROPERTIES, "Set", None, None, "InvalidArgs"),
    (path, PROPERTIES, "GetAll", "s", ("org.nope",), "UnknownInterface"),
    (path, PROPERTIES, "GetAll", "s", (ACCESSIBLE,), "NotSupported"),
    (path, PROPERTIES, "Set", "ssv", ("org.a11y.atspi.Value", "CurrentValue", GLib.Variant("d", 1)),
     "UnknownInterface"),
    (path, PROPERTIES, "GetAll", "s", ("",), "UnknownInterface"),
    (path, TEXT, "GetBoundedRanges", None, None, "InvalidArgs"),
    (path, TEXT, "SetSelection", None, None, "InvalidArgs"),
    (path, EDIT, "SetTextContents", None, None, "InvalidArgs"),
    (path, "org.a11y.atspi.Component", "GetExtents", None, None, "InvalidArgs"),
    (path, "org.a11y.atspi.Component", "GetAccessibleAtPoint", None, None, "InvalidArgs"),
    (path, ACCESSIBLE, "GetChildAtIndex", None, None, "InvalidArgs"),
    (path, TEXT, "Nope", "", (), "UnknownMethod"),
    (label, PROPERTIES, "GetAll", "s", ("org.nope",), "UnknownInterface"),
    (label, EDIT, "InsertText", "isi", (0, "x", 1), "UnknownInterface"),
    (window, ACCESSIBLE, "GetChildAtIndex", "i", (2**31 - 1,), "InvalidArgs"),
    (root, PROPERTIES, "GetAll", "s", ("org.nope",), "UnknownInterface"),
    (root, PROPERTIES, "Get", "ss", ("x" * 70000, "Name"), "UnknownInterface"),
    (root, EDIT, "CutText", "ii", (0, -(2**31)), "UnknownInterface"),
    (root, EDIT, "InsertText", "isi", (0, "x", 2**30), "UnknownInterface"),
    ("/org/a11y/atspi/accessible/4000000000", ACCESSIBLE, "GetRole", "", (), "UnknownObject"),
    # A property passes only as its interface declares it: Qt's bridge would
    # take any name for a method and read its arguments from nowhere.
    (path, PROPERTIES, "Get", "ss", (TEXT, "BoundedRanges"), "UnknownProperty"),
    (path, PROPERTIES, "Get", "ss", (TEXT, "RangeExtents"), "UnknownProperty"),
    (path, PROPERTIES, "Get", "ss", (TEXT, "OffsetAtPoint"), "UnknownProperty"),
    (path, PROPERTIES, "Get", "ss", ("org.a11y.atspi.Component", "AccessibleAtPoint"), "UnknownProperty"),
    (path, PROPERTIES, "Set", "ssv", ("org.a11y.atspi.Component", "Extents", GLib.Variant("i", 0)),
     "UnknownProperty"),
    (path, PROPERTIES, "Set", "ssv", (EDIT, "TextContents", GLib.Variant("s", "planted")), "UnknownProperty"),
    (path, PROPERTIES, "Set", "ssv", (TEXT, "CaretOffset", GLib.Variant("i", 3)), "PropertyReadOnly"),
    (root, PROPERTIES, "Set", "ssv", ("org.a11y.atspi.Application", "Id", GLib.Variant("s", "7")), "InvalidArgs"),
    # What Qt's bridge never answers is refused at once.
    (path, TEXT, "GetBoundedRanges", "iiiiuuu", (0, 0, 100, 100, 0, 0, 0), "NotSupported"),
    (path, TEXT, "GetStringAtOffset", "iu", (0, 0), "NotSupported"),
    (path, "org.a11y.atspi.Component", "ScrollTo", "u", (0,), "NotSupported"),
    (path, "org.a11y.atspi.Component", "ScrollToPoint", "uii", (0, 0, 0), "NotSupported"),
    (path, TEXT, "ScrollSubstringTo", "iiu", (0, 1, 0), "NotSupported"),
    (path, TEXT, "ScrollSubstringToPoint", "iiuii", (0, 1, 0, 0, 0), "NotSupported"),
    (path, "org.a11y.atspi.Action", "GetLocalizedName", "i", (0,), "NotSupported"),
]
for at, interface, member, signature, values, expected in refused:
    reply, error, took = call(interface, member, signature, values, at=at)
    shown = repr(values)[:60] if values is not None else ""
    print(f"{at.rsplit('/', 1)[1]} {member}({signature or ''}) {shown} = {error.message[:80] if error else reply} "
          f"in {took:.3f} s")
    assert error is not None and expected in error.message, (at, member, signature, error)
    assert took < 1, (at, member, signature, took)
    assert still_answers() == "001A2B3C4D5E!"

# One message of 64 MiB (over libdbus's default limit on messages held):
# refused, and the window answers on the bus after it.
# Its bound is taken from a 4 MiB one, timed on this machine as it is now
# (loaded or not): sixteen times that, ten times over.
_, _, small = call(EDIT, "SetTextContents", "s", ("0" * (4 * 1024 * 1024),), timeout=600000)
bound = max(10.0, small * 16 * 10)
reply, error, took = call(EDIT, "SetTextContents", "s", ("0" * (64 * 1024 * 1024),), timeout=int(bound * 1000))
print(f"SetTextContents(64 MiB) = {error.message[:80] if error else reply} in {took:.3f} s "
      f"(4 MiB: {small:.3f} s; bound {bound:.0f} s)")
assert error is None or "Timeout" not in error.message and "NoReply" not in error.message, \
    f"no answer to the 64 MiB call within {bound:.0f} s: {error.message}"
assert error is not None
print(f"GetText after it = {still_answers()}")
