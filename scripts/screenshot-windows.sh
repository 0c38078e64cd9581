#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Photographs the Windows program under Wine on Xvfb, with a window
# manager for its frame: docs/vekkar-windows.png. It runs in a private
# network namespace with a Wine server of its own, as the tests do.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/private.sh
if outside_private; then
  scripts/install-deps.sh windows-test look </dev/null
  scripts/build-windows.sh >/dev/null
fi
enter_private -rnm "$@"
ip link set lo up
source scripts/xvfb.sh
source scripts/wine.sh
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; stop_wine; rm -rf "$work"' EXIT
start_wine_desktop 480x260x24 "$work"
mkdir "$work/app"
cp build-windows/vekkar.exe "$work/app/"
printf '[basic]\r\nIPAdress=192.168.001.010\r\nMACAdress=00:1A:2B:3C:4D:5E\r\n' >"$work/app/vekkar.ini"
"$WINE" "$work/app/vekkar.exe" &
pids+=("$!")
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Vekkar$' | head -1)
sleep 2  # the frame drawn and the window active, with its focus shown
import -frame -window "$window" docs/vekkar-windows.png
echo "wrote docs/vekkar-windows.png"
