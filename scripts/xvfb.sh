# SPDX-License-Identifier: MIT
# Sourced by the scripts that need a display: start_xvfb SCREEN starts Xvfb
# on a free display, waits until it is ready (-displayfd, no guessing with
# sleep) and exports DISPLAY; XVFB_PID names the server for the caller's
# clean-up.
start_xvfb() {
  local screen=$1 ready number
  ready=$(mktemp -u)
  mkfifo "$ready"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$ready" >/dev/null 2>&1 &
  XVFB_PID=$!
  if ! read -r -t 20 number <"$ready"; then
    rm -f "$ready"
    echo "Xvfb did not start" >&2
    return 1
  fi
  rm -f "$ready"
  export DISPLAY=:$number
}

# start_openbox starts the window manager on $DISPLAY and waits until it
# has taken the screen (its _NET_SUPPORTING_WM_CHECK on the root window);
# OPENBOX_PID names it for the caller's clean-up.
start_openbox() {
  openbox >/dev/null 2>&1 &
  OPENBOX_PID=$!
  # Up to 30 s: on a loaded machine it has taken more than 5.
  for _ in $(seq 600); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.05  # polling, not a guess
  done
  echo "openbox did not take the screen" >&2
  return 1
}
