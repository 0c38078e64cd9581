#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# vekkar-wake --wait against a stand-in sleeping machine, and --listen on
# the machine to be woken, in a private network namespace of its own: the
# sleeper is the far end of a virtual Ethernet pair, in a namespace of its
# own, that counts the wake frames for its MAC and, a chosen time after the
# first, takes its address and answers (a TCP listener, a refusal, or
# nothing at all behind its firewall).
#   wait_and_listen.sh VEKKAR_WAKE
set -euo pipefail
source "$(dirname "$0")/../../scripts/private.sh"
enter_private -rnm "$@"
ip link set lo up
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$1" "$work/vekkar-wake"
fail() { echo "$*" >&2; exit 1; }

# The sleeper's namespace, held by a process of its own.
unshare -n sleep 600 </dev/null >/dev/null 2>&1 &
holder=$!
pids+=("$holder")
for _ in $(seq 100); do
  [[ "$(readlink "/proc/$holder/ns/net" 2>/dev/null)" != "$(readlink /proc/self/ns/net)" ]] && break
  sleep 0.05
done
[[ "$(readlink "/proc/$holder/ns/net")" != "$(readlink /proc/self/ns/net)" ]] ||
  fail "the sleeper's namespace was not made within 5 s"
far() { nsenter -t "$holder" -n "$@"; }
ip link add lan0 type veth peer name lan0f netns "/proc/$holder/ns/net"
ip addr add 192.0.2.1/24 dev lan0
ip link set lan0 up
far ip link set lo up
far ip link set lan0f up
for _ in $(seq 50); do ip -o link show lan0 | grep -q LOWER_UP && break; sleep 0.1; done
ip -o link show lan0 | grep -q LOWER_UP || fail "lan0 had no carrier within 5 s"

# sleeper MODE DELAY: wakes DELAY seconds after the first frame for its MAC
# (MODE as tests/install/sleeper.py says: listen, refuse, ping, filtered,
# never), and counts each frame in $work/frames.
sleeper() {
  rm -f "$work/frames" "$work/ready"
  # nsenter itself becomes the program (no fork), so that its id is the sleeper's.
  nsenter -t "$holder" -n python3 "$here/sleeper.py" "$1" "$2" "$work/frames" "$work/ready" </dev/null \
    >"$work/sleeper.log" 2>&1 &
  sleeper_pid=$!
  pids+=("$sleeper_pid")
  for _ in $(seq 100); do [[ -e "$work/ready" ]] && break; sleep 0.1; done
  [[ -e "$work/ready" ]] || fail "the sleeper was not listening within 10 s: $(cat "$work/sleeper.log")"
}
stop_sleeper() {
  kill "$sleeper_pid" 2>/dev/null || true
  wait "$sleeper_pid" 2>/dev/null || true
  far ip addr flush dev lan0f
  far nft flush ruleset 2>/dev/null || true
}
frames() { cat "$work/frames" 2>/dev/null | wc -l; }
run() {
  status=0
  timeout 120 "$work/vekkar-wake" "$@" >"$work/out" 2>"$work/err" </dev/null || status=$?
  [[ $status -ne 124 ]] || fail "vekkar-wake $* did not end within 120 s"
}

mac=001A2B3C4D5E
# A table: the sleeper's mode and delay, the command, the status, what the
# line says, and how many frames the sleeper heard.
while IFS='|' read -r mode delay arguments expected said heard; do
  sleeper "$mode" "$delay"
  read -ra words <<<"$arguments"
  run "${words[@]}"
  line=$(cat "$work/err")
  [[ $status -eq $expected && "$line" == *"$said"* ]] ||
    fail "$mode, vekkar-wake $arguments: exit $status (not $expected), said: $line"
  [[ $(frames) -ge ${heard%+} && ( $heard == *+ || $(frames) -eq $heard ) ]] ||
    fail "$mode, vekkar-wake $arguments: the sleeper heard $(frames) wake frames, not $heard"
  [[ -z "$(cat "$work/out")" ]] || fail "$mode: standard output: $(cat "$work/out")"
  echo "$mode: exit $status: $line"
  stop_sleeper
done <<TABLE
listen|2|--wait=60 --ip 192.0.2.2 $mac|0|TCP port 22 accepted a connection|1
refuse|1|--wait=60 --ip=192.0.2.2 $mac|0|refused a connection, as a running host does|1
ping|1|--wait=60 --ip 192.0.2.2 $mac|0|it answered a ping|1
never|0|--wait=3 --ip 192.0.2.2 $mac|3|192.0.2.2 did not answer within 3 s|1
never|0|--wait=4 --again=1 --ip 192.0.2.2 $mac|3|did not answer within 4 s|2+
filtered|0|--wait=3 --ip 192.0.2.2 $mac|3|did not answer within 3 s|1
TABLE
# Never before it woke.
sleeper listen 2
run --wait=60 --ip 192.0.2.2 $mac
grep -q 'answered after [2-9][0-9]* s' "$work/err" || fail "woken 2 s after the frame, it answered early: $(cat "$work/err")"
stop_sleeper

# Nothing saved to wait for: a usage error naming the file, and nothing sent.
printf '[basic]\nMACAdress=%s\nIPAdress=000.000.000.000\n' "$mac" >"$work/vekkar.ini"
sleeper never 0
run --wait
[[ $status -eq 2 && "$(cat "$work/err")" == *"no IP address to wait for is saved in $work/vekkar.ini"* ]] ||
  fail "no IP saved: exit $status, said: $(cat "$work/err")"
[[ $(frames) -eq 0 ]] || fail "no IP saved, yet $(frames) frames were sent"
# The saved IP, and the saved MAC, as the window left them.
printf '[basic]\nMACAdress=%s\nIPAdress=192.000.002.002\n' "$mac" >"$work/vekkar.ini"
run --wait=2
[[ $status -eq 3 && "$(cat "$work/err")" == *"192.0.2.2 did not answer within 2 s"* && $(frames) -eq 1 ]] ||
  fail "the saved IP: exit $status, said: $(cat "$work/err"), $(frames) frames"

# Ctrl+C ends the wait at once, with 130: sent once its own wake-up is
# heard (it catches Ctrl+C before that goes out).
before=$(frames)
"$work/vekkar-wake" --wait=60 --ip 192.0.2.2 $mac >"$work/out" 2>"$work/err" </dev/null &
waiting=$!
pids+=("$waiting")
for _ in $(seq 100); do [[ $(frames) -gt $before ]] && break; sleep 0.1; done
[[ $(frames) -gt $before ]] || fail "the wait's wake-up was not heard within 10 s"
kill -INT "$waiting"
status=0
for _ in $(seq 100); do kill -0 "$waiting" 2>/dev/null || break; sleep 0.1; done
kill -0 "$waiting" 2>/dev/null && fail "Ctrl+C did not end the wait within 10 s"
wait "$waiting" || status=$?
[[ $status -eq 130 && "$(cat "$work/err")" == *"stopped waiting for 192.0.2.2"* ]] ||
  fail "Ctrl+C: exit $status, said: $(cat "$work/err")"
stop_sleeper
echo "--wait: woken, refused, never, filtered, --again, no IP saved, the saved IP and Ctrl+C"

# --listen on the sleeper's side: Vekkar's frame, the common one on ports 9
# and 7, one for another machine, and something else; port 2050 taken by
# another program, named, while the others listen.
nsenter -t "$holder" -n python3 -c '
import socket, sys, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("0.0.0.0", 2050))
open(sys.argv[1], "w").close()
time.sleep(60)
' "$work/taken" </dev/null >/dev/null 2>&1 &
pids+=("$!")
for _ in $(seq 100); do [[ -e "$work/taken" ]] && break; sleep 0.1; done
[[ -e "$work/taken" ]] || fail "the other program had not taken port 2050 within 10 s"
far ip addr add 192.0.2.2/24 dev lan0f
nsenter -t "$holder" -n "$work/vekkar-wake" --listen --for=8 >"$work/heard" 2>"$work/refused" </dev/null &
listening=$!
pids+=("$listening")
for _ in $(seq 100); do far ss -uln | grep -q ':9 ' && break; sleep 0.1; done
far ss -uln | grep -q ':9 ' || fail "vekkar-wake --listen was not listening on port 9 within 10 s"
python3 - <<'PY'
import socket
mac = bytes.fromhex("001A2B3C4D5E")
other = bytes.fromhex("0A0B0C0D0E0F")
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
for payload, port in ((b"\xff" * 6 + mac * 16, 9), (b"\xff" * 6 + other * 16, 7), (b"hello", 9)):
    s.sendto(payload, ("192.0.2.2", port))
PY
status=0
for _ in $(seq 150); do kill -0 "$listening" 2>/dev/null || break; sleep 0.1; done
kill -0 "$listening" 2>/dev/null && fail "--listen --for=8 had not ended within 15 s"
wait "$listening" || status=$?
[[ $status -eq 0 ]] || fail "--listen: exit $status: $(cat "$work/refused")"
grep -q 'UDP port 2050: bind: Address already in use' "$work/refused" || fail "the taken port not named: $(cat "$work/refused")"
lanf_mac=$(far ip -o link show lan0f | sed -n 's|.*link/ether \([0-9a-f:]*\).*|\1|p' | tr a-f A-F)
grep -q "from 192.0.2.1 on lan0f, UDP port 9: wakes 00:1A:2B:3C:4D:5E (for another machine), the common 102-byte frame" \
  "$work/heard" || fail "--listen, port 9: $(cat "$work/heard")"
grep -q "UDP port 7: wakes 0A:0B:0C:0D:0E:0F (for another machine)" "$work/heard" || fail "--listen, port 7: $(cat "$work/heard")"
grep -q "UDP port 9: no wake sequence in 5 bytes" "$work/heard" || fail "--listen, no sequence: $(cat "$work/heard")"
[[ $(wc -l <"$work/heard") -eq 3 ]] || fail "--listen heard more than was sent: $(cat "$work/heard")"
# For this machine's own card, on the wake port once it is free.
kill "${pids[-2]}" 2>/dev/null || true
nsenter -t "$holder" -n "$work/vekkar-wake" --listen --for=5 >"$work/heard" 2>"$work/refused" </dev/null &
listening=$!
pids+=("$listening")
for _ in $(seq 100); do far ss -uln | grep -q ':2050 ' && break; sleep 0.1; done
far ss -uln | grep -q ':2050 ' || fail "--listen was not listening on port 2050 within 10 s"
run "${lanf_mac//:/}"
wait "$listening" || true
grep -q "UDP port 2050: wakes $lanf_mac (this machine's lan0f), Vekkar's 116-byte frame" "$work/heard" ||
  fail "--listen, this machine's card: $(cat "$work/heard")"
echo "--listen: each form, another machine's, this machine's, no sequence, a port taken"
