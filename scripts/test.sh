#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds, and runs every test: the format check,
# a plain build, the same on Debian 13 (in a system of its own, kept
# between runs), then the same tests under AddressSanitizer and UndefinedBehaviorSanitizer,
# then a short run of each fuzz target, then the Windows program's tests
# under Wine, then the release: made twice in two folders and compared,
# the Debian package checked, its autopkgtests run on Debian 13 and the
# Windows downloads tried under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test windows-test release </dev/null

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

echo "== format"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror

echo "== plain build"
scripts/plain-suite.sh build

echo "== Debian 13: the plain build in a Debian 13 system of its own"
start=$(date +%s)
scripts/debian13.sh -- scripts/plain-suite.sh /tmp/build
echo "Debian 13 stage: $(($(date +%s) - start)) s"

echo "== sanitizer build"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVEKKAR_SANITIZE=ON -DVEKKAR_WERROR=ON -DVEKKAR_TESTS=ON >/dev/null
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

echo "== fuzz"
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DVEKKAR_FUZZ=ON -DVEKKAR_WINDOW=OFF -DVEKKAR_TESTS=OFF -DVEKKAR_WERROR=ON >/dev/null
cmake --build build-fuzz -j"$jobs"
for target in build-fuzz/fuzz/fuzz_*; do
  corpus=$(mktemp -d)
  "$target" -max_total_time="${VEKKAR_FUZZ_SECONDS:-30}" -print_final_stats=1 "$corpus" tests/settings/fixtures \
    >"$corpus.log" 2>&1 || { cat "$corpus.log"; exit 1; }
  grep -E '^(Done|stat::number_of_executed_units)' "$corpus.log" || true
  rm -rf "$corpus" "$corpus.log"
done
echo "== Windows (cross-built, under Wine)"
scripts/test-windows.sh
echo "== release (twice, in two folders)"
tests/release/reproducible_release.sh
echo "all tests passed"
