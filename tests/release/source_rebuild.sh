#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The release's source package builds again, as Debian's build machines
# build it: from the .dsc alone, as a user who is not root (nobody, where
# this runs as root), with its tests, and gives the release's .deb files
# byte for byte.
#   source_rebuild.sh DIST_FOLDER VERSION
set -euo pipefail
dist=$(realpath "$1") version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 0755 "$work"
mkdir "$work/source" "$work/build" "$work/home"
for name in "vekkar_$version-1.dsc" "vekkar_$version-1.debian.tar.xz" "vekkar_$version.orig.tar.gz"; do
  cp "$dist/$name" "$work/source/"
done
chmod -R a+rX "$work/source"
as_builder=()
if [[ $(id -u) -eq 0 ]]; then
  chown 65534:65534 "$work/build" "$work/home"
  as_builder=(setpriv --reuid 65534 --regid 65534 --clear-groups)
fi
status=0
"${as_builder[@]}" env -i PATH=/usr/bin:/bin HOME="$work/home" LANG=C.UTF-8 bash -euo pipefail -c '
  cd "$1"
  dpkg-source -x "$2/vekkar_$3-1.dsc" tree >/dev/null
  cd tree
  dpkg-buildpackage -us -uc -b
' rebuild "$work/build" "$work/source" "$version" >"$work/log" 2>&1 || status=$?
if [[ $status -ne 0 ]]; then
  echo "the rebuild from the source package failed (exit status $status); the last lines of its log:" >&2
  tail -40 "$work/log" >&2
  exit 1
fi
for package in vekkar vekkar-wake vekkar-dbgsym vekkar-wake-dbgsym; do
  name=${package}_${version}-1_amd64.deb
  cmp "$dist/$name" "$work/build/$name" || { echo "$name differs when rebuilt from the source package" >&2; exit 1; }
done
echo "rebuilt from the .dsc alone, as $("${as_builder[@]}" id -un): the same .deb files byte for byte"
