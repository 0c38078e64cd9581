#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds the Windows program, vekkar.exe, with MinGW-w64: installs
# what is missing (Debian packages), builds into build-windows/, runs
# neither Wine nor the program, and prints the program's path last.
#   build-windows.sh [TARGET...]   (default: vekkar)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh windows </dev/null
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEKKAR_WERROR=ON -DVEKKAR_TESTS="${VEKKAR_WINDOWS_TESTS:-OFF}" >/dev/null
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(vekkar)
cmake --build build-windows -j"$(nproc)" --target "${targets[@]}" >&2
echo "$PWD/build-windows/vekkar.exe"
