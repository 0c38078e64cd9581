#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Tries the README's two commands on a machine that has nothing: a fresh
# Debian 12 or 13 made with debootstrap from the archive this machine uses, with
# only git and ca-certificates added, and a clean clone of the last commit
# in root's home. The new tree becomes the root of a private mount and PID
# namespace through pivot_root (not chroot, under which user namespaces and
# private mounts would be refused, as they are not on a real machine):
#   1. scripts/run.sh starts the window (on a virtual display of its own,
#      as there is none) and Ctrl+C ends it;
#   2. CI=true scripts/test.sh passes, the release included.
# Downloads a whole system, so it is not part of the test run: run it, as
# root, before a change to what the scripts install. Removes all it made.
#   fresh-machine.sh [--release bookworm|trixie] [FOLDER]
#     (default: bookworm, Debian 12, in a new folder under /var/tmp)
set -euo pipefail
cd "$(dirname "$0")/.."
[[ $(id -u) -eq 0 ]] || { echo "$0: run this as root (debootstrap, mounts)" >&2; exit 1; }
suite=bookworm
if [[ "${1:-}" == --release ]]; then
  suite=$2
  shift 2
fi
[[ $suite == bookworm || $suite == trixie ]] || { echo "$0: release bookworm or trixie, not $suite" >&2; exit 2; }
scripts/install-deps.sh fresh </dev/null

source scripts/debian-root.sh
mirror=$(debian_mirror)
work=${1:-$(mktemp -d /var/tmp/vekkar-fresh.XXXXXX)}
root=$work/root
# The mounts lived in the namespace and went with it.
trap 'remove_unless_mounted "$work"' EXIT

echo "== debootstrap $suite from $mirror"
debootstrap_into "$suite" "$root" "$mirror" --include=git,ca-certificates
cp /etc/resolv.conf "$root/etc/resolv.conf"
git clone -q "$PWD" "$root/root/vekkar"

echo "== the README's commands on the fresh machine"
unshare --mount --propagation private --pid --fork env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin TERM=dumb \
  bash -euo pipefail -c "$(declare -f pivot_into)"'

  root=$1
  mount --bind "$root" "$root"
  mount --rbind /dev "$root/dev"
  pivot_into "$root"
  export HOME=/root LANG=C.UTF-8
  cd /root/vekkar

  echo "-- ./scripts/run.sh (no display here)"
  setsid ./scripts/run.sh >/root/run.log 2>&1 &
  run=$!
  for _ in $(seq 1200); do
    pgrep -x vekkar >/dev/null && break
    kill -0 $run 2>/dev/null || { cat /root/run.log >&2; echo "run.sh ended without a window" >&2; exit 1; }
    sleep 0.5
  done
  pgrep -x vekkar >/dev/null || { tail -30 /root/run.log >&2; echo "no window after 10 minutes" >&2; exit 1; }
  # A window that cannot reach its display ends within a moment.
  sleep 5
  pgrep -x vekkar >/dev/null || { tail -30 /root/run.log >&2; echo "the window ended by itself" >&2; exit 1; }
  grep "run.sh:" /root/run.log
  kill -INT -- -$run
  wait $run || true
  ! pgrep -x vekkar >/dev/null && ! pgrep -x Xvfb >/dev/null || { echo "Ctrl+C left the window or Xvfb" >&2; exit 1; }
  echo "run.sh started the window, and Ctrl+C ended it"

  echo "-- CI=true ./scripts/test.sh"
  start=$(date +%s)
  CI=true ./scripts/test.sh </dev/null
  echo "the test command passed on a fresh machine in $(( $(date +%s) - start )) s"
' fresh "$root"
