#!/usr/bin/env bash
# Photographs the real window under Xvfb, with a window manager for its
# frame, into docs/vekkar.png.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ -z "${VEKKAR_IN_PRIVATE_NET:-}" ]]; then
  scripts/install-deps.sh build look
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$(nproc)" --target vekkar >/dev/null
  # The program never leaves a private network while it is photographed.
  VEKKAR_IN_PRIVATE_NET=1 exec unshare -rn "$0" "$@"
fi

work=$(mktemp -d)
trap 'kill ${pids:-} 2>/dev/null || true; rm -rf "$work"' EXIT
cp build/vekkar "$work/vekkar"
printf '[basic]\nIPAdress=192.168.001.010\nMACAdress=00:1A:2B:3C:4D:5E\n' >"$work/vekkar.ini"

display=:$((100 + RANDOM % 100))
Xvfb "$display" -screen 0 480x260x24 -nolisten tcp >/dev/null 2>&1 &
pids=$!
sleep 1
export DISPLAY=$display XDG_RUNTIME_DIR=$work
openbox >/dev/null 2>&1 &
pids="$pids $!"
sleep 1
"$work/vekkar" &
pids="$pids $!"
window=$(xdotool search --sync --onlyvisible --name '^Vekkar$' | head -1)
sleep 1
import -frame -window "$window" docs/vekkar.png
echo "wrote docs/vekkar.png"
