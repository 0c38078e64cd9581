# SPDX-License-Identifier: MIT
# Sourced by the scripts that run Windows programs under Wine. Wine makes
# its sockets in its server process, so start_wine starts a Wine server of
# our own, with a fresh WINEPREFIX, in the caller's network namespace, and
# checks that the server is in that namespace before anything else runs.
# Call it only inside a private network namespace; stop_wine ends it.
#   start_wine WORK     WINEPREFIX under WORK; exports WINE, WINEPREFIX,
#                       VEKKAR_WINE_PRIVATE_NET (the namespace's id)
#   start_wine_desktop SCREEN WORK   the same on a display of its own, with
#                       a window manager
start_wine() {
  export WINEPREFIX=$1/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
  # Wine puts menu entries for a Start-menu shortcut in the user's home:
  # a home of its own, under WORK, keeps the machine's as it was.
  mkdir -p "$1/home"
  export HOME=$1/home
  unset XDG_CONFIG_HOME XDG_DATA_HOME
  export WINE=/usr/lib/wine/wine64 WINESERVER=/usr/lib/wine/wineserver
  mkdir -p "$WINEPREFIX"
  start_wine_server || return 1
  if ! timeout 180 "$WINE" wineboot --init >/dev/null 2>&1; then
    echo "wineboot did not make the prefix within 180 s" >&2
    return 1
  fi
  # A program that crashes says so in the log: Wine's debugger writes what
  # happened there rather than showing its dialog on the display.
  timeout 60 "$WINE" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    >/dev/null 2>&1 || { echo "the prefix took no WineDbg setting within 60 s" >&2; return 1; }
  # Debian's Wine finds the fonts of fonts-wine (MS Sans Serif, Tahoma)
  # only in the prefix's own font folder.
  cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
}

# start_wine_desktop SCREEN WORK: a virtual display (scripts/xvfb.sh,
# sourced first), a Wine server of our own under WORK, and a window manager
# for the frames; their pids are added to the caller's `pids` array for its
# clean-up, which also calls stop_wine.
start_wine_desktop() {
  start_xvfb "$1"
  pids+=("$XVFB_PID")
  start_wine "$2"
  start_openbox
  pids+=("$OPENBOX_PID")
}

# start_wine_server: the Wine server of $WINEPREFIX, started in this
# network namespace, ready once its socket is there and checked to be in
# this namespace before any Wine program runs; WINESERVER_PID names it,
# WINE_SERVER_DIR the folder it works in, VEKKAR_WINE_PRIVATE_NET the
# namespace. Its output goes nowhere: a
# freshly started server's helpers would hold a pipe open.
start_wine_server() {
  "$WINESERVER" --foreground --persistent </dev/null >/dev/null 2>&1 &
  WINESERVER_PID=$!
  local own server
  own=$(readlink /proc/self/ns/net)
  # Ready once its socket is there, in the folder it works in (Debian's
  # Wine makes that folder under a name of its own choosing).
  for _ in $(seq 100); do
    [[ -S /proc/$WINESERVER_PID/cwd/socket ]] && break
    sleep 0.1
  done
  server=$(readlink "/proc/$WINESERVER_PID/ns/net" 2>/dev/null || true)
  if [[ "$server" != "$own" ]]; then
    echo "the Wine server is not in this network namespace ($server, not $own)" >&2
    return 1
  fi
  export VEKKAR_WINE_PRIVATE_NET=$own
  WINE_SERVER_DIR=$(readlink "/proc/$WINESERVER_PID/cwd")
}

stop_wine() {
  if [[ -n "${WINEPREFIX:-}" ]]; then "$WINESERVER" -k 2>/dev/null || true; fi
  if [[ -n "${WINESERVER_PID:-}" ]]; then
    kill "$WINESERVER_PID" 2>/dev/null || true
    wait "$WINESERVER_PID" 2>/dev/null || true
  fi
  # The server's own folder, which it leaves behind.
  if [[ "${WINE_SERVER_DIR:-}" == /tmp/wine-*/server-* ]]; then
    rm -rf "$WINE_SERVER_DIR"
    rmdir "$(dirname "$WINE_SERVER_DIR")" 2>/dev/null || true
  fi
  return 0
}
