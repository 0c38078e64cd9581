#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds, and starts the window. Where there is
# no display (no DISPLAY, no WAYLAND_DISPLAY: a server, a fresh machine),
# the window starts on a virtual display of its own, which ends with it.
# Ctrl+C ends the window either way.
set -euo pipefail
cd "$(dirname "$0")/.."
sets=(build)
[[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]] || sets+=(display)
scripts/install-deps.sh "${sets[@]}" </dev/null
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEKKAR_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target vekkar
[[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]] && exec build/vekkar

# xvfb-run picks a free display and gives it an X authority file of its own.
exec xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
  echo "run.sh: no display here, so the window is on the virtual display $DISPLAY." >&2
  echo "run.sh: a screenshot: DISPLAY=$DISPLAY XAUTHORITY=$XAUTHORITY import -window root vekkar.png (Debian package imagemagick)" >&2
  echo "run.sh: Ctrl+C ends the window." >&2
  exec build/vekkar'
