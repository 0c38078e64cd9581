#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window on a real accessibility bus (dbus-daemon, at-spi-bus-launcher),
# asked by a client (pyatspi) as a hostile or careless tool would: a range
# query over every int and an insert of a huge length answer at once, and
# the window goes on answering afterwards.
#   atspi_bus.sh PROGRAM
set -euo pipefail
source "$(dirname "$0")/../../scripts/private.sh"
enter_private -rnm "$@"
if [[ -z "${DBUS_SESSION_BUS_ADDRESS:-}" || -z "${VEKKAR_OWN_SESSION_BUS:-}" ]]; then
  VEKKAR_OWN_SESSION_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
program=$1
source "$(dirname "$0")/installed_window.sh"
work=$(mktemp -d)
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$program" "$work/vekkar"
printf '[basic]\nMACAdress=001A2B3C4D5E\n' >"$work/vekkar.ini"

start_desktop "$work"
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=("$!")
# The program asks for the bus once it is there; wait until it is.
for _ in $(seq 100); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
    string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true' && break
  sleep 0.1
done
dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
  string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true' ||
  { echo "the accessibility bus (org.a11y.Bus) did not appear within 10 s" >&2; exit 1; }
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
start_vekkar "$work/vekkar" 2>"$work/stderr"
# The client, in the system's Python (pyatspi is a Debian package). Each of
# its calls has a bound of its own; this one only keeps a frozen window
# from holding the run.
timeout 900 /usr/bin/python3 "$(dirname "$0")/atspi_client.py" "$VEKKAR_PID"
# The program's own word on the guard (not Qt's or D-Bus's chatter).
if grep -q '^vekkar:' "$work/stderr"; then
  echo "standard error:" >&2
  cat "$work/stderr" >&2
  exit 1
fi
echo "the fields answer the range and insert calls within their text"
