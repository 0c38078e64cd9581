#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The package's autopkgtests (packaging/debian/tests), run by autopkgtest
# against the built package on this system, which must be one that may
# have packages installed (scripts/debian13.sh gives one): never this
# machine itself. Run from the source tree.
#   autopkgtest.sh DIST_FOLDER VERSION
set -euo pipefail
dist=$(realpath "$1") version=$2
[[ -e /.vekkar-made ]] || { echo "$0: only inside the system that scripts/debian13.sh makes" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/vekkar-$version
mkdir "$tree"
tar -c --exclude=./.git . | tar -x -C "$tree"
cp -r "$tree/packaging/debian" "$tree/debian"
status=0
autopkgtest --output-dir "$work/out" "$dist/vekkar_${version}-1_amd64.deb" "$dist/vekkar-wake_${version}-1_amd64.deb" \
  "$tree" -- null >"$work/log" 2>&1 || status=$?
grep -E '^(command-line|wake-up|window) ' "$work/out/summary" || true
# 2: a test was skipped, which CI counts as a failure (the wake-up's
# namespaces can be made there).
if [[ $status -ne 0 && ! ($status -eq 2 && -z "${CI:-}") ]]; then
  echo "autopkgtest gave exit status $status; its log:" >&2
  tail -60 "$work/log" >&2
  exit 1
fi
echo "the autopkgtests pass against vekkar and vekkar-wake ${version}-1 on $(. /etc/os-release && echo "$PRETTY_NAME")"
