#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds, and runs every test: the stages that
# every Debian release runs alike (scripts/stages.sh: the format check, a
# plain build, the same under AddressSanitizer and
# UndefinedBehaviorSanitizer, a short run of each fuzz target, the Windows
# program's tests under Wine), on this machine and then in a Debian 13
# system of its own (kept between runs), then the release: made twice in
# two folders and compared, the Debian package checked, its autopkgtests
# run on Debian 13 and the Windows downloads tried under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test windows-test release </dev/null

scripts/stages.sh

echo "== Debian 13: every stage in a Debian 13 system of its own"
start=$(date +%s)
scripts/debian13.sh --sets "test windows-test" -- scripts/stages.sh
echo "Debian 13 stage: $(($(date +%s) - start)) s"

echo "== release (twice, in two folders)"
tests/release/reproducible_release.sh
echo "all tests passed"
