#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A release that fails stops the release stage with the release's own exit
# status and the last lines of its log, not with a later step's complaint.
# The failure is planted in a commit of a scratch clone.
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git clone -q "$source" "$work/clone"
cd "$work/clone"
sed -i 's|^scripts/install-deps.sh release .*|echo "planted failure" >\&2; exit 7|' scripts/release.sh
grep -q 'planted failure' scripts/release.sh
git -c user.name=test -c user.email=test@vekkar.example commit -qam "planted failure"
status=0
tests/release/reproducible_release.sh >"$work/out" 2>"$work/err" || status=$?
if [[ $status -ne 7 ]] || ! grep -qx 'planted failure' "$work/err" || ! grep -q 'exit status 7' "$work/err"; then
  echo "a failed release gave exit status $status; standard error:" >&2
  cat "$work/err" >&2
  exit 1
fi
echo "a failed release ends the stage with its own exit status and log"
