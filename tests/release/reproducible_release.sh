#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the release of the last commit twice, from two clones in folders
# of different names, and requires the same bytes of all four files; then
# tests the Debian package and the Windows downloads of the first.
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
files=()
for clone in first "second clone"; do
  git clone -q "$PWD" "$work/$clone"
  # The release's own exit status decides, and its log tells why it failed.
  status=0
  "$work/$clone/scripts/release.sh" </dev/null >"$work/$clone.out" 2>"$work/$clone.log" || status=$?
  if [[ $status -ne 0 ]]; then
    echo "the release in $clone failed (exit status $status); the last lines of its log:" >&2
    tail -50 "$work/$clone.log" >&2
    exit "$status"
  fi
  mapfile -t files < <(tail -4 "$work/$clone.out")
done
for file in "${files[@]}"; do
  name=$(basename "$file")
  cmp "$work/first/dist/$name" "$work/second clone/dist/$name" || { echo "$name differs between two builds" >&2; exit 1; }
  echo "the same bytes twice: $name"
done
(cd "$work/first/dist" && sha256sum -c SHA256SUMS)
version=$(sed -n 's/^project(Vekkar VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
tests/release/debian_package.sh "$work/first/dist" "$version"
tests/release/windows_downloads.sh "$work/first/dist" "$version"
