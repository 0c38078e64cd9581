#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Time from start to the window shown, and peak memory, of vekkar against a
# bare Qt window with the same controls, in one run under Xvfb.
#   bench/startup.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}

source scripts/private.sh
if outside_private; then
  scripts/install-deps.sh build look
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build -j"$(nproc)" --target vekkar bare_window startup_probe >/dev/null
  # Nothing here sends, but the program is kept off the real network all the same.
fi
enter_private -rnm "$@"

source scripts/xvfb.sh
work=$(mktemp -d)
trap 'kill "${XVFB_PID:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
cp build/vekkar "$work/vekkar"  # its own vekkar.ini, in the scratch folder
# VEKKAR_HUGE_SETTINGS=1: a sparse settings file of a terabyte beside it,
# which must cost the start-up nothing.
if [[ -n "${VEKKAR_HUGE_SETTINGS:-}" ]]; then
  printf '[basic]\nMACAdress=m\n' >"$work/vekkar.ini"
  truncate -s 1T "$work/vekkar.ini"
fi
start_xvfb 1024x768x24
export XDG_RUNTIME_DIR=$work

# Warm the file cache, then interleave the two so that both see the same machine.
build/bench/startup_probe 2 300 "$work/vekkar" >/dev/null
build/bench/startup_probe 2 300 build/bench/bare_window >/dev/null
for ((i = 0; i < runs; i++)); do
  build/bench/startup_probe 1 300 "$work/vekkar" >>"$work/vekkar.txt"
  build/bench/startup_probe 1 300 build/bench/bare_window >>"$work/bare.txt"
done

median() { sort -n | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }
vt=$(cut -d' ' -f1 "$work/vekkar.txt" | median); bt=$(cut -d' ' -f1 "$work/bare.txt" | median)
vm=$(cut -d' ' -f2 "$work/vekkar.txt" | median); bm=$(cut -d' ' -f2 "$work/bare.txt" | median)
printf '%-12s %10s %12s\n' "" "shown (ms)" "peak (KiB)"
printf '%-12s %10s %12s\n' vekkar "$vt" "$vm" bare "$bt" "$bm"
awk -v vt="$vt" -v bt="$bt" -v vm="$vm" -v bm="$bm" \
  'BEGIN {printf "ratio: time %.2f (goal 1.2), memory %.2f (goal 1.1); median of %d runs\n", vt/bt, vm/bm, '"$runs"'}'
