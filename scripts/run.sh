#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds, and starts the window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build </dev/null
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEKKAR_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target vekkar
exec build/vekkar
