# SPDX-License-Identifier: MIT
# Sourced by the installed-program tests: a virtual display with a window
# manager, and the installed program started on it.
#   start_desktop WORK      Xvfb and openbox; their ids join `pids`
#   start_vekkar CMD...     starts CMD, waits for its window; VEKKAR_PID names it
#   stop_vekkar             ends the program started last
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"
pids=()

start_desktop() {
  start_xvfb 480x260x24
  pids+=("$XVFB_PID")
  export XDG_RUNTIME_DIR=$1
  start_openbox
  pids+=("$OPENBOX_PID")
}

start_vekkar() {
  # On the X display, whatever platform the other tests chose. Under
  # AddressSanitizer, libxkbcommon-x11 hands strndup strings that are not
  # NUL-terminated, which strict string checks take for an overflow.
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0" QT_QPA_PLATFORM=xcb "$@" &
  VEKKAR_PID=$!
  pids+=("$VEKKAR_PID")
  local window
  if ! window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vekkar$' | head -1); then
    echo "the installed program showed no window" >&2
    exit 1
  fi
  # Keys go to the active window: wait until it is this one (the window
  # manager activates it once mapped), the focus on WakeOnLan from the start.
  local status=0
  await_while_running "$VEKKAR_PID" 10 active_window_is "$window" || status=$?
  [[ $status -eq 0 ]] && return 0
  [[ $status -eq 2 ]] && echo "the installed program ended before its window became active" >&2 ||
    echo "the installed program's window did not become active within 10 s" >&2
  exit 1
}

stop_vekkar() {
  kill "$VEKKAR_PID" 2>/dev/null || true
  await_exit "$VEKKAR_PID" 20 "the installed program, asked to end," || [[ $? -ne 124 ]] || exit 1
}

# Waits up to five seconds for FILE to hold TEXT; says what it holds if not.
expect_file() {
  local file=$1 expected=$2
  for _ in $(seq 50); do
    [[ -f "$file" && "$(cat "$file")" == "$expected" ]] && return 0
    sleep 0.1
  done
  echo "unexpected $file:" >&2
  cat "$file" >&2 2>/dev/null || echo "(missing)" >&2
  exit 1
}
