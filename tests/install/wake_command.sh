#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# `vekkar --wake` as a script, cron or a launcher runs it, in a private
# network namespace of its own with a listener on the wake port: with no
# display at all, the golden frame, exit 0 and nothing printed, for a MAC
# given and for the one saved beside the program; no saved MAC, exit 2
# and its line; a refused network, the window's line, the reason and exit
# 1; with a display and standard error a file only the lines too; with
# --box, as the desktop action asks, the window's box as well.
#   wake_command.sh PROGRAM
set -euo pipefail
source "$(dirname "$0")/../../scripts/private.sh"
enter_private -rnm "$@"
ip link set lo up
ip route add default dev lo
program=$1
source "$(dirname "$0")/installed_window.sh"
work=$(mktemp -d)
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$program" "$work/vekkar"
golden=001a2b3c4d5e0074ffffffffffff$(printf '001a2b3c4d5e%.0s' $(seq 16))400090904000
fail() { echo "$*" >&2; exit 1; }

# Runs the program with no display, standard output and error in files;
# gives its exit status in `status`.
run() {
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$work/vekkar" "$@" >"$work/out" 2>"$work/err" </dev/null ||
    status=$?
}

# Sends with a listener there, which must get exactly the golden frame once.
expect_frame() {
  rm -f "$work/got" "$work/ready"
  python3 "$(dirname "$0")/../win32/far_listener.py" 2050 "$work/got" "$work/ready" &
  local listener=$!
  await_while_running "$listener" 10 test -e "$work/ready" || fail "--wake $*: the listener was not ready within 10 s"
  run "$@"
  await_exit "$listener" 30 "--wake $*: the listener, waiting for the frame," || fail "--wake $*: the listener failed"
  [[ $status -eq 0 && ! -s "$work/out" && ! -s "$work/err" ]] ||
    fail "--wake $*: exit $status, out: $(cat "$work/out"), err: $(cat "$work/err")"
  [[ "$(cat "$work/got")" == "$golden" ]] || fail "--wake $*: the listener got: $(cat "$work/got")"
}

expect_frame --wake 00:1a:2b:3c:4d:5e
expect_frame --wake=" 001A.2B3C.4D5E "
printf '[basic]\nIPAdress=192.168.001.010\nMACAdress=001A2B3C4D5E\n' >"$work/vekkar.ini"
cp "$work/vekkar.ini" "$work/saved.ini"
expect_frame --wake
cmp -s "$work/vekkar.ini" "$work/saved.ini" || fail "--wake wrote the settings file"

printf '[basic]\nMACAdress=\n' >"$work/vekkar.ini"
run --wake
[[ $status -eq 2 && "$(cat "$work/err")" == "vekkar: no MAC address is saved in $work/vekkar.ini" && ! -s "$work/out" ]] ||
  fail "no saved MAC: exit $status, err: $(cat "$work/err")"
rm "$work/vekkar.ini"
run --wake
[[ $status -eq 2 ]] || fail "no settings file: exit $status"
# A settings file that is there but cannot be read is a failure, not
# "nothing saved": the load's reason and exit 1.
mkdir "$work/vekkar.ini"
run --wake
[[ $status -eq 1 && "$(cat "$work/err")" == "vekkar: load failed: $work/vekkar.ini: "* &&
  "$(cat "$work/err")" != *"no MAC address"* ]] || fail "unreadable settings file: exit $status, err: $(cat "$work/err")"
rmdir "$work/vekkar.ini"

ip route del default dev lo
reason="vekkar: wake-up failed: sendto: Network is unreachable, and no link carries a broadcast"
run --wake 001A2B3C4D5E
[[ $status -eq 1 && "$(cat "$work/out")" == $'There was an error\r' && "$(cat "$work/err")" == "$reason" ]] ||
  fail "refused network: exit $status, out: $(cat "$work/out"), err: $(cat "$work/err")"

# A script with a display and standard error in a file (2>>log, a systemd
# user timer, ssh -X): the lines and the status at once, never a box.
start_desktop "$work"
status=0
timeout 20 env ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0" QT_QPA_PLATFORM=xcb \
  "$work/vekkar" --wake 001A2B3C4D5E >"$work/out" 2>"$work/err" </dev/null || status=$?
[[ $status -eq 1 && "$(cat "$work/err")" == "$reason" ]] || fail "a script with a display: exit $status, $(cat "$work/err")"
[[ -z "$(timeout 5 xdotool search --onlyvisible --name '^vekkar$' 2>/dev/null)" ]] || fail "a box for a script"

# From a launcher, which asks for the box (the desktop action's --box): the
# window's own box comes, captioned with the program's name; Return closes
# it, and the exit status is the failure's.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0" QT_QPA_PLATFORM=xcb \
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
echo "--wake sends without a display, says why it could not, and shows its box only from a launcher"
