#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the release of the last commit twice, from two clones in folders
# of different names, and requires the same bytes of every file it lists
# (the .buildinfo but for the date it was made); then tests the Debian
# package, its rebuild from the source package alone, its autopkgtests on
# Debian 13, and the Windows downloads of the first.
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
  mapfile -t files <"$work/$clone.out"
done
# The .buildinfo records when it was made (Build-Date) and so does the line
# of SHA256SUMS that names it; all else is the same bytes.
same() { cmp "$work/first/dist/$1" "$work/second clone/dist/$1"; }
same_but() {
  cmp <(grep -v "$2" "$work/first/dist/$1") <(grep -v "$2" "$work/second clone/dist/$1")
}
for file in "${files[@]}"; do
  name=$(basename "$file")
  case $name in
    *.buildinfo) same_but "$name" '^Build-Date: ' && echo "the same twice but its Build-Date: $name" ;;
    SHA256SUMS) same_but "$name" '\.buildinfo$' && echo "the same twice but the .buildinfo's line: $name" ;;
    *) same "$name" && echo "the same bytes twice: $name" ;;
  esac || { echo "$name differs between two builds" >&2; exit 1; }
done
(cd "$work/first/dist" && sha256sum -c SHA256SUMS)
version=$(sed -n 's/^project(Vekkar VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
tests/release/debian_package.sh "$work/first/dist" "$version"
tests/release/source_rebuild.sh "$work/first/dist" "$version"
echo "== the autopkgtests on Debian 13"
scripts/debian13.sh --sets "test autopkgtest" --bind "$work/first/dist" -- \
  tests/release/autopkgtest.sh "$work/first/dist" "$version"
tests/release/windows_downloads.sh "$work/first/dist" "$version"
