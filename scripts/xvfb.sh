# SPDX-License-Identifier: MIT
# Sourced by the scripts that need a display, after they have entered
# their own namespaces (scripts/private.sh).
#   start_xvfb SCREEN   Xvfb on a display of this script's alone; exports
#                       DISPLAY; XVFB_PID names it for the caller's clean-up
#   start_openbox       the window manager on it; OPENBOX_PID names it
#   active_window_is W  whether window W is the active one
#   xdo ARGS            xdotool ARGS, bounded: a display that stops
#                       answering ends the test with a line that says so
#
# An X client reaches display :N through an abstract socket, which lives in
# the network namespace, and then through /tmp/.X11-unix/XN. The server's
# folder of sockets is made anew in this script's mount namespace, so both
# ways lead to this script's server only, whatever number the servers of
# the tests beside it took, and no other server can take its place.
source "$(dirname "${BASH_SOURCE[0]}")/waits.sh"

own_x11_sockets() {
  local here
  here=$(readlink /proc/self/ns/mnt)
  if [[ -z "${VEKKAR_OUTER_MNT:-}" || "$here" == "$VEKKAR_OUTER_MNT" ]]; then
    echo "start_xvfb: not in a mount namespace of this script's own" >&2
    return 1
  fi
  [[ "${VEKKAR_OWN_X11_SOCKETS:-}" == "$here" ]] && return 0
  mkdir -p /tmp/.X11-unix
  mount -t tmpfs -o mode=1777,size=1m vekkar-x11 /tmp/.X11-unix || return 1
  # Where Xvfb leaves its compiled keymap, named by the display's number:
  # one that a killed server left behind would refuse the next one there.
  if [[ -d /var/lib/xkb ]]; then
    mount -t tmpfs -o mode=0755,size=4m vekkar-xkb /var/lib/xkb || return 1
  fi
  export VEKKAR_OWN_X11_SOCKETS=$here
}

start_xvfb() {
  local screen=$1 number
  own_x11_sockets || return 1
  # The server's files beside its sockets (its lock, its compiled keymap)
  # are named by its number in folders all tests share: the lock claims a
  # number for this server alone, and a taken one is passed over.
  for number in $(seq 1 200); do
    try_xvfb "$number" "$screen" && return 0
    [[ $? -eq 2 ]] || return 1
  done
  echo "Xvfb found no free display from :1 to :200" >&2
  return 1
}

# try_xvfb NUMBER SCREEN: 0 once Xvfb answers on :NUMBER, 2 where another
# server holds that number, 1 for any other failure (told, with its words).
# (With -displayfd, Xvfb would take no lock.)
try_xvfb() {
  local number=$1 screen=$2 log status=0
  log=$(mktemp)
  # -noreset: the server would reset when the question below disconnects,
  # the last client, and refuse the next one for that moment.
  Xvfb ":$number" -screen 0 "$screen" -nolisten tcp -noreset >"$log" 2>&1 &
  XVFB_PID=$!
  await_while_running "$XVFB_PID" 20 answers_on ":$number" || status=$?
  if [[ $status -eq 0 ]]; then
    export DISPLAY=:$number
    # Its words stay readable through a descriptor of this shell's, for
    # the window manager's failure, with no file left behind.
    exec {xvfb_log}<"$log"
    rm -f "$log"
    return 0
  elif [[ $status -eq 2 ]] && grep -q 'already active' "$log"; then
    wait "$XVFB_PID" 2>/dev/null || true
  else
    [[ $status -eq 2 ]] && echo "Xvfb ended on :$number before it answered; it wrote:" >&2 ||
      echo "Xvfb did not answer on :$number within 20 s; it wrote:" >&2
    cat "$log" >&2
    status=1
  fi
  rm -f "$log"
  return $status
}

answers_on() { timeout 5 xprop -display "$1" -root >/dev/null 2>&1; }

start_openbox() {
  local log status=0
  log=$(mktemp)
  openbox >"$log" 2>&1 &
  OPENBOX_PID=$!
  # Ready once it has put its _NET_SUPPORTING_WM_CHECK on the root window;
  # up to 30 s, as on a loaded machine it has taken more than 5.
  await_while_running "$OPENBOX_PID" 30 wm_has_screen || status=$?
  if [[ $status -ne 0 ]]; then
    [[ $status -eq 2 ]] && echo "openbox ended before it took the screen $DISPLAY; it wrote:" >&2 ||
      echo "openbox did not take the screen $DISPLAY within 30 s; it wrote:" >&2
    cat "$log" >&2
    if [[ -n "${XVFB_PID:-}" ]]; then
      running "$XVFB_PID" && echo "Xvfb still runs; it wrote:" >&2 || echo "Xvfb has ended; it wrote:" >&2
      [[ -n "${xvfb_log:-}" ]] && cat <&"$xvfb_log" >&2
    fi
  fi
  rm -f "$log"
  return $status
}

wm_has_screen() { timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Whether WINDOW is the active window (a condition for await_while_running).
active_window_is() { [[ "$(timeout 5 xdotool getactivewindow 2>/dev/null)" == "$1" ]]; }

xdo() {
  local status=0
  timeout 20 xdotool "$@" || status=$?
  [[ $status -eq 124 ]] && echo "xdotool $*: no answer from the display within 20 s" >&2
  return $status
}
