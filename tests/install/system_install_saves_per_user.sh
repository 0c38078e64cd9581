#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A system-wide install used by an ordinary user: root owns the prefix and
# a shared vekkar.ini beside the program; the user (nobody) types a MAC
# and presses Ctrl+S. The save goes to the user's own copy, which keeps
# the shared file's other lines; the shared file is unchanged; the next
# start reads the copy (a save straight after it keeps the MAC).
#   system_install_saves_per_user.sh BUILD_DIR
# Exit code 77: skipped, where this process cannot become another user.
set -euo pipefail
source "$(dirname "$0")/../../scripts/private.sh"
if outside_private; then
  [[ $(id -u) -eq 0 ]] || { echo "skipped: needs root to become another user"; exit 77; }
fi
# Real root in namespaces of its own: a user namespace could not switch to
# another user.
enter_private -nm "$@"
build=$1
source "$(dirname "$0")/installed_window.sh"
work=$(mktemp -d)
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
chmod 0755 "$work"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
shared=$'; for every user of this machine\n[lab]\nrack=3\n[basic]\nIPAdress=010.000.000.001\nMACAdress=shared'
printf '%s' "$shared" >"$prefix/bin/vekkar.ini"
chmod 0644 "$prefix/bin/vekkar.ini"
home=$work/home
mkdir -m 0700 "$home"
chown 65534:65534 "$home"
as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$home" XDG_CONFIG_HOME= "$prefix/bin/vekkar")

start_desktop "$work"
start_vekkar "${as_user[@]}"
xdo key Tab Tab ctrl+a
xdo type --delay 10 '001A2B3C4D5E'
xdo key ctrl+s
copy="$home/.config/vekkar$prefix/bin/vekkar.ini"
saved=$'; for every user of this machine\n[lab]\nrack=3\n[basic]\nIPAdress=010.000.000.001\nMACAdress=001A2B3C4D5E'
expect_file "$copy" "$saved"
stop_vekkar

start_vekkar "${as_user[@]}"
# A save replaces the copy: wait for the new file, then look at it.
before=$(stat -c %i "$copy")
xdo key ctrl+s
for _ in $(seq 100); do
  [[ "$(stat -c %i "$copy" 2>/dev/null)" != "$before" ]] && break
  sleep 0.05
done
[[ "$(stat -c %i "$copy")" != "$before" ]] || { echo "the second save did not replace the copy" >&2; exit 1; }
expect_file "$copy" "$saved"
stop_vekkar
if [[ "$(cat "$prefix/bin/vekkar.ini")" != "$shared" ]]; then
  echo "the shared file changed" >&2
  exit 1
fi
[[ "$(stat -c %a "$home/.config/vekkar")" == 700 ]] || { echo "the store is not 0700" >&2; exit 1; }
echo "saved to the user's own copy: ~/.config/vekkar$prefix/bin/vekkar.ini"
