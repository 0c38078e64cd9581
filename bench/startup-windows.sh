#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Time from start to the window shown, and peak memory, of vekkar.exe
# against a bare Win32 window with the same controls and manifest
# (bench/win32/bare_window.cpp), both stripped, by turns under Wine on Xvfb,
# in a private network namespace with a Wine server of its own.
#   bench/startup-windows.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
source scripts/private.sh
if outside_private; then
  scripts/install-deps.sh test windows-test look </dev/null
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVEKKAR_TESTS=ON >/dev/null
  cmake --build build -j"$(nproc)" --target startup_probe >/dev/null
  VEKKAR_WINDOWS_TESTS=ON scripts/build-windows.sh vekkar bare_window >/dev/null
fi
enter_private -rnm "$@"
source scripts/xvfb.sh
source scripts/wine.sh
work=$(mktemp -d)
trap 'stop_wine; kill "${XVFB_PID:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
start_xvfb 1024x768x24
start_wine "$work"
cp build-windows/vekkar.exe build-windows/bench/win32/bare_window.exe "$work/"
# As a release ships them: Wine would bring the debug information into memory.
x86_64-w64-mingw32-strip "$work/vekkar.exe" "$work/bare_window.exe"

# Warm the caches, then interleave the two so that both see the same machine.
for program in vekkar bare_window; do build/bench/startup_probe 2 500 "$WINE" "$work/$program.exe" >/dev/null; done
for ((i = 0; i < runs; i++)); do
  build/bench/startup_probe 1 500 "$WINE" "$work/vekkar.exe" >>"$work/vekkar.txt"
  build/bench/startup_probe 1 500 "$WINE" "$work/bare_window.exe" >>"$work/bare.txt"
done

median() { sort -n | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }
vt=$(cut -d' ' -f1 "$work/vekkar.txt" | median); bt=$(cut -d' ' -f1 "$work/bare.txt" | median)
vm=$(cut -d' ' -f2 "$work/vekkar.txt" | median); bm=$(cut -d' ' -f2 "$work/bare.txt" | median)
printf '%-12s %10s %12s\n' "" "shown (ms)" "peak (KiB)"
printf '%-12s %10s %12s\n' vekkar.exe "$vt" "$vm" bare_window "$bt" "$bm"
awk -v vt="$vt" -v bt="$bt" -v vm="$vm" -v bm="$bm" \
  'BEGIN {printf "ratio: time %.2f (goal 1.1), memory %.2f (goal 1.1); median of %d runs\n", vt/bt, vm/bm, '"$runs"'}'
