#!/usr/bin/env bash
# Installs into a fresh prefix, starts the installed program on a virtual
# display in a private network namespace, types a MAC address and presses
# Ctrl+S: the settings file must appear beside the installed program.
#   saves_beside_itself.sh BUILD_DIR
set -euo pipefail
if [[ -z "${VEKKAR_IN_PRIVATE_NET:-}" ]]; then
  VEKKAR_IN_PRIVATE_NET=1 exec unshare -rn "$0" "$@"
fi
build=$1
source "$(dirname "$0")/../../scripts/xvfb.sh"
prefix=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

start_xvfb 480x260x24
pids+=("$XVFB_PID")
export XDG_RUNTIME_DIR=$prefix
openbox >/dev/null 2>&1 &
pids+=("$!")
sleep 1
# On the X display, whatever platform the other tests chose. Under
# AddressSanitizer, libxkbcommon-x11 hands strndup strings that are not
# NUL-terminated, which strict string checks take for an overflow.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0" QT_QPA_PLATFORM=xcb "$prefix/bin/vekkar" &
pids+=("$!")
if ! timeout 20 xdotool search --sync --onlyvisible --name '^Vekkar$' >/dev/null; then
  echo "the installed program showed no window" >&2
  exit 1
fi
sleep 1
xdotool key Tab Tab
xdotool type --delay 10 '001A2B3C4D5E'
xdotool key ctrl+s
for _ in $(seq 50); do
  [[ -s "$prefix/bin/vekkar.ini" ]] && break
  sleep 0.1
done
expected=$'[basic]\nIPAdress=000.000.000.000\nMACAdress=001A2B3C4D5E'
actual=$(cat "$prefix/bin/vekkar.ini")
if [[ "$actual" != "$expected" ]]; then
  echo "unexpected $prefix/bin/vekkar.ini:"
  printf '%s\n' "$actual"
  exit 1
fi
echo "saved beside the installed program: bin/vekkar.ini"
