#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs, from Debian's packages, whatever of the given set is missing.
#   build  what building the program needs (no test libraries)
#   test   what building and running every test needs
#   look   what the screenshot and start-up benchmark scripts need (X server, xdotool)
#   windows       what cross-building the Windows program needs (MinGW-w64)
#   windows-test  what cross-building and running its tests under Wine needs
#   release  what scripts/release.sh needs (Debian packaging, MinGW-w64, NSIS)
set -euo pipefail

declare -A sets=(
  [build]="cmake make g++ qt6-base-dev"
  [test]="cmake make g++ clang-format qt6-base-dev libgtest-dev libbenchmark-dev clang libclang-rt-dev fonts-dejavu-core iproute2 desktop-file-utils appstream adwaita-qt6 xvfb xauth xdotool openbox x11-utils strace imagemagick binutils scdoc groff-base dbus-daemon dbus-bin at-spi2-core python3-pyatspi gir1.2-atspi-2.0"
  [windows]="cmake make g++-mingw-w64-x86-64-posix python3"
  [windows-test]="cmake make g++-mingw-w64-x86-64-posix googletest wine64 fonts-wine python3 iproute2 xvfb xauth xdotool imagemagick openbox x11-utils"
  [release]="cmake make g++ qt6-base-dev scdoc debhelper dpkg-dev lintian g++-mingw-w64-x86-64-posix python3 nsis"
  [look]="xvfb xauth xdotool imagemagick x11-utils openbox libx11-dev fonts-dejavu-core qt6ct"
)

wanted=()
for set in "$@"; do
  [[ -n "${sets[$set]:-}" ]] || { echo "unknown set: $set" >&2; exit 2; }
  read -ra names <<<"${sets[$set]}"
  wanted+=("${names[@]}")
done

missing=()
for name in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed' || missing+=("$name")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
echo "installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
