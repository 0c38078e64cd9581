#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# `vekkar --wake MAC` as a whole process, start to exit, against
# `vekkar --version` and against a bare program that makes the same four
# calls (bench/bare_wake.cpp), by turns, inside a private network namespace
# with a route through loopback. Prints each one's median and the ratios.
#   bench/wake-command.sh [RUNS]   (after a build with -DVEKKAR_TESTS=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/private.sh
enter_private -rnm "$@"
ip link set lo up
ip route add default dev lo
env -u DISPLAY -u WAYLAND_DISPLAY python3 - "${1:-200}" build/vekkar build/bench/bare_wake <<'PY'
import statistics, subprocess, sys, time
runs, vekkar, bare = int(sys.argv[1]), sys.argv[2], sys.argv[3]
commands = {"--wake": [vekkar, "--wake", "001A2B3C4D5E"], "--version": [vekkar, "--version"], "bare": [bare]}
times = {name: [] for name in commands}
for _ in range(runs):
    for name, command in commands.items():
        began = time.perf_counter()
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
        times[name].append(time.perf_counter() - began)
median = {name: statistics.median(t) * 1000 for name, t in times.items()}
for name, ms in median.items():
    print(f"{name:10} {ms:.2f} ms")
print(f"--wake / --version: {median['--wake'] / median['--version']:.2f}")
print(f"--wake / bare:      {median['--wake'] / median['bare']:.2f}")
PY
