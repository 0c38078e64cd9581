#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds the Windows program and its tests, then runs them under
# Wine: inside a private network namespace made here (loopback with a
# default route through it, so that a broadcast reaches a listener here
# and nowhere else), with a Wine server of our own started in it first
# and a virtual display for the window's tests.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/private.sh
if outside_private; then
  scripts/install-deps.sh windows-test </dev/null
  VEKKAR_WINDOWS_TESTS=ON scripts/build-windows.sh all >/dev/null
fi
enter_private -rnm "$@"
ip link set lo up
ip route add default dev lo

source scripts/xvfb.sh
source scripts/wine.sh
work=$(mktemp -d)
far=()
cleanup() {
  set +e
  [[ ${#far[@]} -gt 0 ]] && kill "${far[@]}" 2>/dev/null
  stop_wine
  if [[ -n "${XVFB_PID:-}" ]]; then
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
  fi
  umount "$work/refused" "$work/in-place/vekkar.ini" 2>/dev/null
  umount "$work/in-place" 2>/dev/null
  rm -rf "$work"
  return 0
}
trap cleanup EXIT
start_xvfb 640x480x24
start_wine "$work"
# A folder that refuses the user, as Program Files does: read-only here, in
# this script's own mount namespace (root is not stopped by permission bits).
mkdir "$work/refused"
printf '; shared\n[basic]\nMACAdress=theirs\n' | tee "$work/refused/shared.ini" >"$work/refused/readonly.ini"
chmod 0444 "$work/refused/readonly.ini"
mount --bind "$work/refused" "$work/refused"
mount -o remount,bind,ro "$work/refused"
export VEKKAR_WINE_REFUSED_FOLDER="Z:${work//\//\\}\\refused"
# A writable file in a folder that takes no new file: the file mounted
# over its own place in a read-only folder.
mkdir "$work/in-place"
printf '; shared\n[basic]\nMACAdress=a much longer value than the new one\n' >"$work/in-place.ini"
cp "$work/in-place.ini" "$work/in-place/vekkar.ini"
mount --bind "$work/in-place" "$work/in-place"
mount -o remount,bind,ro "$work/in-place"
mount --bind "$work/in-place.ini" "$work/in-place/vekkar.ini"
export VEKKAR_WINE_IN_PLACE_FILE="Z:${work//\//\\}\\in-place\\vekkar.ini"
# Every stage runs, whichever failed before it; the run fails at the end,
# naming each stage that failed.
failed=()
ctest --test-dir build-windows --output-on-failure -LE "no-route|links" "$@" || failed+=("with a route")
# The same suites once more where the network refuses the broadcast: with
# only loopback, and then with two virtual Ethernet links, each far end in
# a namespace of its own with a listener on the wake port.
ip route del default dev lo
ctest --test-dir build-windows --output-on-failure -L no-route "$@" || failed+=("no route")
holders=()
for i in 0 1; do
  # Holds the far end's namespace; ends by itself should a kill be missed.
  unshare -n sleep 300 </dev/null >/dev/null 2>&1 &
  holder=$!
  far+=("$holder")
  holders+=("$holder")
  # The far end's own namespace, once the holder has made it.
  for _ in $(seq 100); do
    [[ "$(readlink "/proc/$holder/ns/net" 2>/dev/null)" != "$(readlink /proc/self/ns/net)" ]] && break
    sleep 0.05
  done
  ip link add "lan$i" type veth peer name "far$i" netns "/proc/$holder/ns/net"
  # Windows binds IPv4 to every LAN card (169.254 where nothing else), and
  # a card without it is no LAN; the subnets' own routes give no route to
  # 255.255.255.255.
  ip addr add "192.0.$((2 + i)).1/24" dev "lan$i"
  ip link set "lan$i" up
  nsenter -t "$holder" -n ip link set lo up
  nsenter -t "$holder" -n ip link set "far$i" up
done
# Carrier comes a moment after the link is up; ip reads this namespace's
# own links (/sys here is still the one mounted outside).
carriers() { ip -o link show up | grep -c 'lan[01]@.*LOWER_UP' || true; }
for _ in $(seq 50); do
  [[ $(carriers) -eq 2 ]] && break
  sleep 0.1
done
[[ $(carriers) -eq 2 ]] || { echo "lan0 and lan1 had no carrier within 5 s" >&2; exit 1; }
# One round of the links' suite: a listener at each far end writes what it
# got to far<i>.<round>.hex.
links_round() {
  local round=$1 i
  for i in 0 1; do
    nsenter -t "${holders[$i]}" -n python3 tests/win32/far_listener.py 2050 "$work/far$i.$round.hex" \
      "$work/far$i.$round.ready" </dev/null >/dev/null 2>&1 &
    far+=("$!")
  done
  for i in 0 1; do
    for _ in $(seq 100); do [[ -e "$work/far$i.$round.ready" ]] && break; sleep 0.1; done
    [[ -e "$work/far$i.$round.ready" ]] || { echo "far$i's listener was not ready within 10 s" >&2; return 1; }
  done
  VEKKAR_WINE_TEST_LINKS="lan0 lan1" VEKKAR_FAR_ENDS="Z:$work/far0.$round.hex Z:$work/far1.$round.hex" \
    ctest --test-dir build-windows --output-on-failure -L links "${ctest_args[@]}"
}
ctest_args=("$@")
links_round no-route || failed+=("two virtual LANs")
# A machine on two LANs whose route goes through one: each still hears one.
ip route add default dev lan0
links_round route || failed+=("two virtual LANs, the route through lan0")
if [[ ${#failed[@]} -gt 0 ]]; then
  printf 'the Windows suites failed: %s\n' "$(IFS=,; echo "${failed[*]}")" >&2
  exit 1
fi
