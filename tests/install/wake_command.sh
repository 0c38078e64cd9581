#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# `vekkar --wake` and `vekkar-wake` as a script, cron or a launcher runs
# them, in a private network namespace of its own with a listener on the
# wake port: with no display at all, the golden frame, exit 0 and nothing
# printed, for a MAC given and for the one saved beside the programs; no
# saved MAC, exit 2 and its line; usage errors, exit 2; a refused
# network, the window's line, the reason and exit 1; with a display and
# standard error a file only the lines too; with --box, as the desktop
# action asks, the window's box as well. vekkar-wake needs no toolkit.
#   wake_command.sh VEKKAR VEKKAR_WAKE
set -euo pipefail
source "$(dirname "$0")/../../scripts/private.sh"
enter_private -rnm "$@"
ip link set lo up
ip route add default dev lo
source "$(dirname "$0")/installed_window.sh"
work=$(mktemp -d)
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$1" "$work/vekkar"
cp "$2" "$work/vekkar-wake"
golden=001a2b3c4d5e0074ffffffffffff$(printf '001a2b3c4d5e%.0s' $(seq 16))400090904000
fail() { echo "$*" >&2; exit 1; }

# The scripts' program needs the C++ runtime and the C library (and its
# loader, for the unwinder), and no toolkit, display or font library; a
# sanitizer build (VEKKAR_SANITIZED set) its sanitizers' runtimes too.
allowed='libc|libm|libstdc\+\+|libgcc_s|ld-linux[-a-z0-9_]*'
if [[ -n "${VEKKAR_SANITIZED:-}" ]]; then allowed+='|libasan|libubsan'; fi
while read -r needed; do
  [[ "$needed" =~ ^($allowed)\.so\.[0-9]+$ ]] || fail "vekkar-wake needs $needed"
done < <(readelf -d "$work/vekkar-wake" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
readelf -d "$work/vekkar-wake" | grep -q '(NEEDED).*\[libc\.so' || fail "no dynamic section read from vekkar-wake"

# A run that may show a box loads the toolkit's platform plugin: Qt reads
# strings past their end for speed, and the stacks of its own leaks reach
# the functions tests/lsan.supp names only with the slow unwinder.
box_asan=strict_string_checks=0:fast_unwind_on_malloc=0

# Runs a program (vekkar or vekkar-wake) with no display, standard output
# and error in files; gives its exit status in `status`.
run() {
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$work/$1" "${@:2}" >"$work/out" 2>"$work/err" </dev/null ||
    status=$?
}

# Sends with a listener there, which must get exactly the golden frame once.
expect_frame() {
  rm -f "$work/got" "$work/ready"
  python3 "$(dirname "$0")/../win32/far_listener.py" 2050 "$work/got" "$work/ready" &
  local listener=$!
  await_while_running "$listener" 10 test -e "$work/ready" || fail "$*: the listener was not ready within 10 s"
  run "$@"
  await_exit "$listener" 30 "$*: the listener, waiting for the frame," || fail "$*: the listener failed"
  [[ $status -eq 0 && ! -s "$work/out" && ! -s "$work/err" ]] ||
    fail "$*: exit $status, out: $(cat "$work/out"), err: $(cat "$work/err")"
  [[ "$(cat "$work/got")" == "$golden" ]] || fail "$*: the listener got: $(cat "$work/got")"
}

expect_frame vekkar --wake 00:1a:2b:3c:4d:5e
expect_frame vekkar --wake=" 001A.2B3C.4D5E "
expect_frame vekkar-wake 00:1a:2b:3c:4d:5e
expect_frame vekkar-wake -- " 001A.2B3C.4D5E "
printf '[basic]\nIPAdress=192.168.001.010\nMACAdress=001A2B3C4D5E\n' >"$work/vekkar.ini"
cp "$work/vekkar.ini" "$work/saved.ini"
expect_frame vekkar --wake
expect_frame vekkar-wake
cmp -s "$work/vekkar.ini" "$work/saved.ini" || fail "a wake-up wrote the settings file"

for command in "vekkar --wake" vekkar-wake; do
  name=${command%% *}
  printf '[basic]\nMACAdress=\n' >"$work/vekkar.ini"
  run $command
  [[ $status -eq 2 && "$(cat "$work/err")" == "$name: no MAC address is saved in $work/vekkar.ini" && ! -s "$work/out" ]] ||
    fail "$command, no saved MAC: exit $status, err: $(cat "$work/err")"
  rm "$work/vekkar.ini"
  run $command
  [[ $status -eq 2 ]] || fail "$command, no settings file: exit $status"
  # A settings file that is there but cannot be read is a failure, not
  # "nothing saved": the load's reason and exit 1.
  mkdir "$work/vekkar.ini"
  run $command
  [[ $status -eq 1 && "$(cat "$work/err")" == "$name: load failed: $work/vekkar.ini: "* &&
    "$(cat "$work/err")" != *"no MAC address"* ]] ||
    fail "$command, unreadable settings file: exit $status, err: $(cat "$work/err")"
  rmdir "$work/vekkar.ini"
done

# vekkar-wake's usage errors: exit 2, the error and where help is, nothing sent.
for arguments in "--box" "a b" "--wake nas"; do
  run vekkar-wake $arguments
  [[ $status -eq 2 && ! -s "$work/out" && "$(tail -1 "$work/err")" == "Try 'vekkar-wake --help'." ]] ||
    fail "vekkar-wake $arguments: exit $status, err: $(cat "$work/err")"
done

ip route del default dev lo
reason="wake-up failed: sendto: Network is unreachable, and no link carries a broadcast"
for command in "vekkar --wake" vekkar-wake; do
  run $command 001A2B3C4D5E
  [[ $status -eq 1 && "$(cat "$work/out")" == $'There was an error\r' &&
    "$(cat "$work/err")" == "${command%% *}: $reason" ]] ||
    fail "$command, refused network: exit $status, out: $(cat "$work/out"), err: $(cat "$work/err")"
done
reason="vekkar: $reason"

# A script with a display and standard error in a file (2>>log, a systemd
# user timer, ssh -X): the lines and the status at once, never a box.
start_desktop "$work"
status=0
timeout 20 env ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}$box_asan" QT_QPA_PLATFORM=xcb \
  "$work/vekkar" --wake 001A2B3C4D5E >"$work/out" 2>"$work/err" </dev/null || status=$?
[[ $status -eq 1 && "$(cat "$work/err")" == "$reason" ]] || fail "a script with a display: exit $status, $(cat "$work/err")"
status=0
timeout 20 "$work/vekkar-wake" 001A2B3C4D5E >"$work/out" 2>"$work/err" </dev/null || status=$?
[[ $status -eq 1 && "$(cat "$work/err")" == "vekkar-wake: ${reason#vekkar: }" ]] ||
  fail "vekkar-wake with a display: exit $status, $(cat "$work/err")"
[[ -z "$(timeout 5 xdotool search --onlyvisible --name '^vekkar' 2>/dev/null)" ]] || fail "a box for a script"

# From a launcher, which asks for the box (the desktop action's --box): the
# window's own box comes, captioned with the program's name; Return closes
# it, and the exit status is the failure's.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}$box_asan" QT_QPA_PLATFORM=xcb \
  "$work/vekkar" --wake 001A2B3C4D5E --box >"$work/out" 2>"$work/err" </dev/null &
launched=$!
pids+=("$launched")
box=$(timeout 20 xdotool search --sync --onlyvisible --name '^vekkar$' | head -1) || fail "no box from a launcher"
xdo windowactivate --sync "$box" key Return || fail "the box from a launcher took no key"
status=0
await_exit "$launched" 20 "--wake from a launcher, its box closed," || status=$?
[[ $status -eq 1 && "$(cat "$work/err")" == "$reason" ]] || fail "from a launcher: exit $status, err: $(cat "$work/err")"

# From a terminal (a pseudo-terminal on standard error): the lines alone.
status=0
timeout 20 script -qec "QT_QPA_PLATFORM=xcb '$work/vekkar' --wake 001A2B3C4D5E" /dev/null >"$work/tty" || status=$?
[[ $status -eq 1 ]] || fail "from a terminal: exit $status: $(cat "$work/tty")"
grep -q "$reason" "$work/tty" || fail "from a terminal: $(cat "$work/tty")"
# A box asked for on a display that cannot be reached: the lines and the
# same status.
QT_QPA_PLATFORM=xcb DISPLAY=:4097 "$work/vekkar" --wake 001A2B3C4D5E --box >"$work/out" 2>"$work/err" </dev/null && status=0 || status=$?
[[ $status -eq 1 && "$(cat "$work/err")" == "$reason" ]] || fail "unreachable display: exit $status, $(cat "$work/err")"
# A display that takes the connection and never answers (an abstract X11
# socket of this namespace's own, never read): --wake --box writes its
# lines and exits with the wake-up's status, the window exits 1 and says
# which display did not answer; neither waits past the probe's bound.
python3 -c '
import socket, sys, time
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind("\0/tmp/.X11-unix/X4242")
s.listen(8)
open(sys.argv[1], "w").close()
time.sleep(120)
' "$work/silent.ready" &
pids+=("$!")
for _ in $(seq 100); do [[ -e "$work/silent.ready" ]] && break; sleep 0.1; done
[[ -e "$work/silent.ready" ]] || fail "the silent display was not listening within 10 s"
status=0
timeout 30 env QT_QPA_PLATFORM=xcb DISPLAY=:4242 "$work/vekkar" --wake 001A2B3C4D5E --box >"$work/out" 2>"$work/err" \
  </dev/null || status=$?
[[ $status -ne 124 ]] || fail "--wake --box still waited on a silent display after 30 s"
[[ $status -eq 1 && "$(cat "$work/err")" == "$reason" ]] || fail "silent display: exit $status, $(cat "$work/err")"
status=0
timeout 30 env QT_QPA_PLATFORM=xcb DISPLAY=:4242 "$work/vekkar" >"$work/out" 2>"$work/err" </dev/null || status=$?
[[ $status -ne 124 ]] || fail "the window still waited on a silent display after 30 s"
[[ $status -eq 1 && "$(cat "$work/err")" == 'vekkar: cannot open the display: DISPLAY=":4242" did not answer within 5 s' ]] ||
  fail "the window on a silent display: exit $status, $(cat "$work/err")"
echo "--wake and vekkar-wake send without a display and say why they could not; only a launcher's --wake shows a box"
