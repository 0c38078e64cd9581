#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs into a fresh prefix, starts the installed program on a virtual
# display in a private network namespace, types a MAC address and presses
# Ctrl+S: the settings file must appear beside the installed program.
#   saves_beside_itself.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/../../scripts/private.sh"
enter_private -rnm "$@"
build=$1
source "$(dirname "$0")/installed_window.sh"
prefix=$(mktemp -d)
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

start_desktop "$prefix"
start_vekkar "$prefix/bin/vekkar"
xdo key Tab Tab
xdo type --delay 10 '001A2B3C4D5E'
xdo key ctrl+s
expect_file "$prefix/bin/vekkar.ini" $'[basic]\nIPAdress=000.000.000.000\nMACAdress=001A2B3C4D5E'
echo "saved beside the installed program: bin/vekkar.ini"
