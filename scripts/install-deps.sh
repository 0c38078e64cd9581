#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs, from Debian's packages, whatever of the given set is missing.
#   build  what building the program needs (no test libraries)
#   display  a virtual display for the window where there is none (Xvfb)
#   test   what building and running every test needs
#   look   what the screenshot and start-up benchmark scripts need (X server, xdotool)
#   windows       what cross-building the Windows program needs (MinGW-w64)
#   windows-test  what cross-building and running its tests under Wine needs
#   release  what scripts/release.sh needs (Debian packaging, MinGW-w64, NSIS)
#   fresh  what scripts/fresh-machine.sh and scripts/debian13.sh need (debootstrap)
#   autopkgtest  what running the package's autopkgtests needs
# Runs as root, or through sudo for anyone else.
set -euo pipefail

declare -A sets=(
  [build]="build-essential cmake qt6-base-dev"
  [display]="xvfb xauth"
  [test]="build-essential git cmake clang-format qt6-base-dev libgtest-dev libbenchmark-dev clang libclang-rt-dev fonts-dejavu-core iproute2 nftables desktop-file-utils appstream adwaita-qt6 xvfb xauth xdotool openbox x11-utils procps strace imagemagick binutils scdoc groff-base dbus-daemon dbus-bin at-spi2-core python3-pyatspi gir1.2-atspi-2.0"
  [windows]="build-essential cmake g++-mingw-w64-x86-64-posix python3"
  [windows-test]="build-essential cmake g++-mingw-w64-x86-64-posix googletest wine64 fonts-wine python3 iproute2 xvfb xauth xdotool imagemagick openbox x11-utils"
  [release]="build-essential cmake qt6-base-dev scdoc debhelper dpkg-dev lintian g++-mingw-w64-x86-64-posix python3 nsis"
  [fresh]="debootstrap debian-archive-keyring"
  [autopkgtest]="autopkgtest git"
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
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || {
    echo "$0: installing ${missing[*]} needs root: run this as root, or install sudo" >&2
    exit 1
  }
  sudo=(sudo)
fi
echo "installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
