# SPDX-License-Identifier: MIT
# Sourced by the scripts that make and enter a Debian system of their own
# (scripts/fresh-machine.sh, scripts/debian13.sh).
#   debian_mirror            the Debian archive this machine's apt uses
#   debootstrap_into SUITE ROOT MIRROR [OPTION...]
#                            a minimal SUITE in ROOT, its sources the
#                            MIRROR's; the log's end where it fails
#   remove_unless_mounted DIR
#                            removes DIR, unless a mount is left under it
#                            (never delete through one)
#   pivot_into ROOT          (in new mount and PID namespaces) ROOT
#                            becomes /, with /proc and /sys of its own;
#                            the shell those namespaces run is given its
#                            text: "$(declare -f pivot_into)"
debian_mirror() {
  local mirror
  mirror=$({ grep -rhoE '^(URIs: |deb )https?://[^ ]*/debian/?( |$)' /etc/apt/sources.list \
    /etc/apt/sources.list.d/ 2>/dev/null || true; } | sed -E 's/^(URIs: |deb )//; s/ $//' | head -1)
  echo "${mirror:-http://deb.debian.org/debian}"
}

debootstrap_into() {
  local suite=$1 root=$2 mirror=$3
  shift 3
  local log
  log=$(mktemp)
  if ! debootstrap "$@" "$suite" "$root" "$mirror" >"$log" 2>&1; then
    tail -30 "$log" >&2
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
  cat >"$root/etc/apt/sources.list" <<SOURCES
deb $mirror $suite main
deb $mirror $suite-updates main
deb ${mirror%/debian*}/debian-security $suite-security main
SOURCES
}

remove_unless_mounted() {
  if findmnt -rno TARGET | grep -q "^$1"; then
    echo "$0: mounts are left under $1; not removing it" >&2
    return 0
  fi
  rm -rf "$1"
}

# Not chroot, under which user namespaces and private mounts would be
# refused, as they are not on a real machine.
pivot_into() {
  cd "$1"
  mkdir -p old
  pivot_root . old
  mount -t proc proc /proc
  mount -t sysfs sys /sys
  umount -l /old
  rmdir /old
}
