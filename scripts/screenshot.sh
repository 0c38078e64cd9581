#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Photographs the real window under Xvfb, with a window manager for its
# frame, on a light and a dark palette: docs/vekkar.png, docs/vekkar-dark.png.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/private.sh
if outside_private; then
  scripts/install-deps.sh build look
  cmake -S . -B build >/dev/null
  cmake --build build -j"$(nproc)" --target vekkar >/dev/null
  # The program never leaves a private network while it is photographed.
fi
enter_private -rnm "$@"

source scripts/xvfb.sh
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
cp build/vekkar "$work/vekkar"
printf '[basic]\nIPAdress=192.168.001.010\nMACAdress=00:1A:2B:3C:4D:5E\n' >"$work/vekkar.ini"

start_xvfb 480x260x24
pids+=("$XVFB_PID")
export XDG_RUNTIME_DIR=$work
start_openbox
pids+=("$OPENBOX_PID")

# The dark palette is a desktop user's own: qt6ct's "darker" colour scheme.
mkdir -p "$work/config/qt6ct"
printf '[Appearance]\ncolor_scheme_path=/usr/share/qt6ct/colors/darker.conf\ncustom_palette=true\nstyle=Fusion\n' \
  >"$work/config/qt6ct/qt6ct.conf"

shoot() {
  local out=$1
  shift
  env "$@" "$work/vekkar" &
  local app=$!
  local window
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vekkar$' | head -1)
  sleep 1  # the frame drawn and the window active, with its focus shown
  import -frame -window "$window" "$out"
  kill "$app"
  wait "$app" 2>/dev/null || true
  echo "wrote $out"
}
shoot docs/vekkar.png
shoot docs/vekkar-dark.png QT_QPA_PLATFORMTHEME=qt6ct XDG_CONFIG_HOME="$work/config"
