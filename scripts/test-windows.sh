#!/usr/bin/env bash
# Cross-builds the Windows program and its tests, then runs them under
# Wine: inside a private network namespace made here (loopback with a
# default route through it, so that a broadcast reaches a listener here
# and nowhere else), with a Wine server of our own started in it first
# and a virtual display for the window's tests.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ -z "${VEKKAR_IN_PRIVATE_NET:-}" ]]; then
  scripts/install-deps.sh windows-test </dev/null
  VEKKAR_WINDOWS_TESTS=ON scripts/build-windows.sh all >/dev/null
  VEKKAR_IN_PRIVATE_NET=$(readlink /proc/self/ns/net) exec unshare -rn "$0" "$@"
fi
if [[ "$(readlink /proc/self/ns/net)" == "$VEKKAR_IN_PRIVATE_NET" || "$(ip -o link | wc -l)" -ne 1 ]]; then
  echo "not in a private network namespace" >&2
  exit 1
fi
ip link set lo up
ip route add default dev lo

source scripts/xvfb.sh
source scripts/wine.sh
work=$(mktemp -d)
trap 'stop_wine; [[ -n "${XVFB_PID:-}" ]] && kill "$XVFB_PID" 2>/dev/null; rm -rf "$work"' EXIT
start_xvfb 640x480x24
start_wine "$work"
ctest --test-dir build-windows --output-on-failure -LE no-route "$@"
# The same suites once more where the network refuses the broadcast.
ip route del default dev lo
ctest --test-dir build-windows --output-on-failure -L no-route "$@"
