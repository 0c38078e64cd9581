#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# vekkar.exe starts without Winsock, the IP helper or the shell: they are
# loaded at the first click that needs them. Run by scripts/test-windows.sh
# (its display, its Wine server); Wine's loaddll channel names every DLL
# the program loads, and its pid channel which process loaded it (a Wine
# desktop process that the start brings up loads the shell of its own).
#   lazy_libraries.sh VEKKAR_EXE WINDOW_ANSWERS_EXE
set -euo pipefail
log=$(mktemp)
trap 'kill "$program" 2>/dev/null || true; rm -f "$log" "$log.own"' EXIT
WINEDEBUG=+pid,+loaddll "$WINE" "$1" >"$log" 2>&1 &
program=$!
# Shown, and its first messages handled: it answers one sent to it.
timeout 90 "$WINE" "$2" VekkarMainWindow 60 >/dev/null 2>&1 ||
  { echo "the window did not answer within 60 s" >&2; exit 1; }
# The program's own lines: those of the process that loaded vekkar.exe.
pid=$(grep -i 'loaded L".*vekkar\.exe"' "$log" | head -1 | cut -d: -f1)
[[ -n "$pid" ]] || { echo "no loaddll lines to read:" >&2; cat "$log" >&2; exit 1; }
grep "^$pid:" "$log" >"$log.own"
grep -qi 'loaded.*comctl32' "$log.own" || { echo "no loaddll lines of the program:" >&2; cat "$log" >&2; exit 1; }
if grep -iE 'loaded.*(ws2_32|iphlpapi|shell32|oleacc)\.dll' "$log.own" >&2; then
  echo "loaded at start, before any click" >&2
  exit 1
fi
echo "Winsock, the IP helper and the shell wait for the first click"
