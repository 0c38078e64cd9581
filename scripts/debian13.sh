#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command inside Debian 13 (trixie), as root there: a minimal
# system made with debootstrap from the archive this machine uses, kept
# between runs in VEKKAR_DEBIAN13_ROOT (default /var/cache/vekkar/debian13),
# with the project's own install-deps.sh sets installed in it. Each run
# enters that system through an overlay, so that nothing it builds or
# installs there outlives it, and becomes the root of private mount and
# PID namespaces through pivot_root (not chroot, under which the tests'
# user namespaces would be refused). Nothing is installed on this machine
# but debootstrap.
#   debian13.sh [--sets "SET..."] [--bind FOLDER]... -- COMMAND...
#     --sets   install-deps.sh sets to have in the kept system (default test)
#     --bind   a folder of this machine seen at the same path inside
# The command starts in /src, a copy of the tree as it is here (what git
# would add: committed or not, nothing it ignores).
set -euo pipefail
cd "$(dirname "$0")/.."
[[ $(id -u) -eq 0 ]] || { echo "$0: run this as root (debootstrap, mounts)" >&2; exit 1; }
sets="test" binds=()
while [[ $# -gt 0 && "$1" != -- ]]; do
  case $1 in
    --sets) sets=$2; shift 2 ;;
    --bind) binds+=("$(realpath "$2")"); shift 2 ;;
    *) echo "$0: unknown option $1" >&2; exit 2 ;;
  esac
done
[[ "${1:-}" == -- ]] || { echo "usage: $0 [--sets SETS] [--bind FOLDER]... -- COMMAND..." >&2; exit 2; }
shift
scripts/install-deps.sh fresh </dev/null

kept=${VEKKAR_DEBIAN13_ROOT:-/var/cache/vekkar/debian13}
source scripts/debian-root.sh
mirror=$(debian_mirror)
work=$(mktemp -d /var/tmp/vekkar-debian13.XXXXXX)
# The mounts lived in the namespace and went with it.
trap 'remove_unless_mounted "$work"' EXIT

if [[ ! -e "$kept/.vekkar-made" ]]; then
  echo "== debootstrap trixie from $mirror into $kept" >&2
  rm -rf "$kept.new"
  mkdir -p "$(dirname "$kept")"
  debootstrap_into trixie "$kept.new" "$mirror" --variant=minbase
  touch "$kept.new/.vekkar-made"
  rm -rf "$kept"
  mv "$kept.new" "$kept"
fi

# inside LOWER OVERLAY COMMAND...: COMMAND as root of the system LOWER in
# new mount and PID namespaces, with the project's tree at /src and the
# bound folders; with OVERLAY "yes", LOWER is seen through an overlay that
# goes with the namespace, and LOWER itself is left as it was.
inside() {
  local lower=$1 overlay=$2
  shift 2
  cp /etc/resolv.conf "$lower/etc/resolv.conf"
  unshare --mount --propagation private --pid --fork --kill-child \
    env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 TERM=dumb CI="${CI:-}" \
    bash -euo pipefail -c "$(declare -f pivot_into)"'

    lower=$1 overlay=$2 work=$3 nbinds=$4
    shift 4
    root=$lower
    if [[ $overlay == yes ]]; then
      root=$work/root
      mkdir -p "$work/upper" "$work/overlay-work" "$root"
      mount -t overlay overlay -o "lowerdir=$lower,upperdir=$work/upper,workdir=$work/overlay-work" "$root"
    fi
    mount --bind "$root" "$root"
    mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
    mount -t tmpfs -o mode=0755 tmpfs "$root/run"
    mkdir -p "$root/src"
    mount --bind "$work/src" "$root/src"
    for bind in "${@:1:$nbinds}"; do
      mkdir -p "$root$bind"
      mount --bind "$bind" "$root$bind"
    done
    shift "$nbinds"
    mount --rbind /dev "$root/dev"
    pivot_into "$root"
    cd /src
    exec "$@"
  ' debian13 "$lower" "$overlay" "$work" "${#binds[@]}" "${binds[@]}" "$@"
}

# The tree as it is here, committed or not (what git would add), with its
# history for the tests that clone it.
mkdir "$work/src"
{ git ls-files -co --exclude-standard -z; printf '.git\0'; } |
  tar --null --ignore-failed-read -T - -c 2>/dev/null | tar -x -C "$work/src"
# What the sets need, installed in the kept system itself (a no-op once
# it has them all).
read -ra wanted <<<"$sets"
inside "$kept" no scripts/install-deps.sh "${wanted[@]}" </dev/null >&2
inside "$kept" yes "$@"
