#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows window at the system's own DPI and colour scheme, as a user
# sets them: for each case, LogPixels (and the colours, and the fonts) are
# set in a copy of the run's Wine prefix, its Wine server is started
# afresh, and the window's test runs at what that server gives. Run by
# scripts/test-windows.sh, in its private namespace and on its display;
# the copy has a Wine server of its own, checked to be in this namespace.
#   system_settings.sh WINDOW_TESTS_EXE
set -euo pipefail
# A mount namespace of its own, where Wine's own font folder can be
# masked without touching the machine's or the rest of the run's.
if [[ -z "${VEKKAR_SYSTEM_SETTINGS_MOUNTS:-}" ]]; then
  exec env VEKKAR_SYSTEM_SETTINGS_MOUNTS=1 unshare -m --propagation private "$0" "$@"
fi
tests=$1
source "$(dirname "$0")/../../scripts/wine.sh"
[[ -n "${WINEPREFIX:-}" && -n "${VEKKAR_WINE_PRIVATE_NET:-}" ]] || { echo "run by scripts/test-windows.sh" >&2; exit 1; }
[[ "$(readlink /proc/self/ns/net)" == "$VEKKAR_WINE_PRIVATE_NET" ]] || { echo "not in the run's namespace" >&2; exit 1; }
work=$(mktemp -d)
cleanup() {
  stop_wine
  umount /usr/share/wine/fonts 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp -a "$WINEPREFIX" "$work/prefix"
export WINEPREFIX=$work/prefix
unset WINESERVER_PID WINE_SERVER_DIR

# Each Wine program's output goes through a file: a helper it starts
# would hold a pipe open.
wine_quietly() { "$WINE" "$@" >"$work/wine.log" 2>&1 || { cat "$work/wine.log" >&2; return 1; }; }
set_value() { wine_quietly reg add "$1" /v "$2" /t "$3" /d "$4" /f; }

# set_case DPI SCHEME FONTS: the settings, then a fresh server to read them.
set_case() {
  local dpi=$1 scheme=$2 fonts=$3
  start_wine_server
  set_value 'HKCU\Control Panel\Desktop' LogPixels REG_DWORD "$dpi"
  set_value 'HKCC\Software\Fonts' LogPixels REG_DWORD "$dpi"
  if [[ $scheme == high-contrast-black ]]; then
    # A black scheme whose own link colour is navy: the link must lighten it.
    for name in ButtonFace Window 3DFace; do set_value 'HKCU\Control Panel\Colors' "$name" REG_SZ '0 0 0'; done
    for name in ButtonText WindowText; do set_value 'HKCU\Control Panel\Colors' "$name" REG_SZ '255 255 255'; done
    set_value 'HKCU\Control Panel\Colors' HotTrackingColor REG_SZ '0 0 128'
  fi
  if [[ $fonts == without-ms-sans-serif ]]; then
    rm -f "$WINEPREFIX"/drive_c/windows/Fonts/{sserif,ssee,ssef}*.fon "$WINEPREFIX/drive_c/windows/Fonts/ms_sans_serif.ttf"
    # Wine 10 also reads its fonts from its own data folder, not only from
    # the prefix's copies: there they are hidden behind a copy without them.
    local data=/usr/share/wine/fonts
    if [[ -d $data && ! -d "$work/wine-fonts" ]]; then
      cp -a "$data" "$work/wine-fonts"
      rm -f "$work"/wine-fonts/{sserif,ssee,ssef}*.fon "$work/wine-fonts/ms_sans_serif.ttf"
      mount --bind "$work/wine-fonts" "$data"
    fi
  fi
  stop_wine
  start_wine_server
}

status=0
# Each case keeps what the ones before it set: the scheme comes last.
for case in "96 default with" "120 default with" "144 default with" "192 default with" \
  "192 default without-ms-sans-serif" "120 default without-ms-sans-serif" \
  "96 high-contrast-black without-ms-sans-serif"; do
  read -r dpi scheme fonts <<<"$case"
  echo "== $dpi DPI, $scheme colours, fonts $fonts"
  set_case "$dpi" "$scheme" "$fonts"
  VEKKAR_SYSTEM_DPI=$dpi VEKKAR_SYSTEM_SCHEME=$scheme VEKKAR_SYSTEM_FONTS=$fonts \
    "$WINE" "$tests" --gtest_filter='*AtSystemSettings*' >"$work/test.log" 2>&1 || status=1
  grep -E '^\[  (PASSED|FAILED|SKIPPED) |Failure|Expected|Which is|actual|: ' "$work/test.log" || cat "$work/test.log"
  stop_wine
done
exit "$status"
