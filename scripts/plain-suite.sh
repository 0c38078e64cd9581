#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The plain build, warnings as errors, and every test of it, as the test
# run makes it on Debian 12 and, through scripts/debian13.sh, on Debian 13.
#   plain-suite.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1 jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEKKAR_WERROR=ON -DVEKKAR_TESTS=ON >/dev/null
cmake --build "$build" -j"$jobs"
ctest --test-dir "$build" --output-on-failure -j"$jobs"
