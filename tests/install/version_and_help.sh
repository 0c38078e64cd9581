#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Each program's --version and --help answer on standard output and exit
# 0 with no display at all, and make no window and no socket on the way;
# a failed write says why, in a line with the program's name, and exits 1.
#   version_and_help.sh VEKKAR VERSION VEKKAR_WAKE
set -euo pipefail
program=$1 version=$2 wake=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# LeakSanitizer cannot run under ptrace: leaks are the other runs' to find.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
for each in "$program" "$wake"; do
  name=$(basename "$each")
  for option in --version --help; do
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= \
      strace -f -qq -e trace=socket,connect -o "$work/calls" "$each" "$option" ignored >"$work/out"
    if grep -q 'socket(\|connect(' "$work/calls"; then
      echo "$name $option made a socket:" >&2
      cat "$work/calls" >&2
      exit 1
    fi
    case $option in
      --version) [[ "$(head -1 "$work/out")" == "$name $version" ]] || { cat "$work/out" >&2; exit 1; } ;;
      --help) grep -q 'vekkar.ini' "$work/out" && grep -q -- '--version' "$work/out" || { cat "$work/out" >&2; exit 1; } ;;
    esac
  done
  # A full disk: the failed write is said, and the exit code tells.
  for option in --version --help; do
    status=0
    "$each" "$option" >/dev/full 2>"$work/err" || status=$?
    [[ $status -eq 1 ]] && grep -qx "$name: write error: No space left on device" "$work/err" || {
      echo "$name $option to a full disk: exit $status, standard error:" >&2
      cat "$work/err" >&2
      exit 1
    }
  done
done
# Without a display, or with one that cannot be reached, the window says
# so in one line and exits 1 (no abort, no core dump).
for display in "" ":4097"; do
  status=0
  env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "$program" >/dev/null 2>"$work/err" || status=$?
  [[ $display ]] && expected="DISPLAY=\"$display\"" || expected="DISPLAY unset"
  [[ $status -eq 1 && "$(cat "$work/err")" == "vekkar: cannot open the display: $expected, WAYLAND_DISPLAY unset" ]] || {
    echo "with DISPLAY \"$display\": exit $status, standard error:" >&2
    cat "$work/err" >&2
    exit 1
  }
done
echo "both programs' --version and --help answer without a display; the window says that it has none"
