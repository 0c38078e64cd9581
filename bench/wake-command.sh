#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The command line's wake-up as whole processes, start to exit, inside a
# private network namespace with a route through loopback, each pair by
# turns: `vekkar-wake MAC` against a bare C program that makes the same
# calls (bench/bare_wake.c), then `vekkar --wake MAC` against
# `vekkar --version`. A pair runs apart from the other, so that the
# window's program, which maps Qt, does not weigh on the small ones'
# caches. Prints each one's median and the two ratios.
#   bench/wake-command.sh [RUNS]   (after a build with -DVEKKAR_TESTS=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/private.sh
enter_private -rnm "$@"
ip link set lo up
ip route add default dev lo
env -u DISPLAY -u WAYLAND_DISPLAY python3 - "${1:-300}" build <<'PY'
import statistics, subprocess, sys, time
runs, build = int(sys.argv[1]), sys.argv[2]
mac = "001A2B3C4D5E"
pairs = [
    {"vekkar-wake": [f"{build}/vekkar-wake", mac], "bare": [f"{build}/bench/bare_wake"]},
    {"--wake": [f"{build}/vekkar", "--wake", mac], "--version": [f"{build}/vekkar", "--version"]},
]
median = {}
for commands in pairs:
    times = {name: [] for name in commands}
    for _ in range(runs):
        for name, command in commands.items():
            began = time.perf_counter()
            subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
            times[name].append(time.perf_counter() - began)
    median.update({name: statistics.median(t) * 1000 for name, t in times.items()})
for name, ms in median.items():
    print(f"{name:12} {ms:.3f} ms")
print(f"vekkar-wake / bare:  {median['vekkar-wake'] / median['bare']:.2f}  (goal: at most 1.3)")
print(f"--wake / --version:  {median['--wake'] / median['--version']:.2f}")
PY
