#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The test run's stages that every Debian release runs alike: the format
# check, the plain build and its tests, the same under AddressSanitizer and
# UndefinedBehaviorSanitizer, a short run of each fuzz target, and the
# Windows program's tests under Wine. scripts/test.sh runs them on this
# machine and, through scripts/debian13.sh, in a Debian 13 system; what
# they need is installed already (install-deps.sh test windows-test).
#   stages.sh [STAGE...]   (default: format plain sanitize fuzz windows)
set -euo pipefail
cd "$(dirname "$0")/.."
stages=("$@")
[[ ${#stages[@]} -gt 0 ]] || stages=(format plain sanitize fuzz windows)
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
release=$(. /etc/os-release && echo "Debian ${VERSION_ID:-unknown}")

for stage in "${stages[@]}"; do
  start=$(date +%s)
  echo "== $stage ($release)"
  case $stage in
    format)
      # One verdict under every release's clang-format (Debian 12 has 14,
      # Debian 13 19): the code keeps to what both lay out alike.
      git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
      ;;
    plain)
      scripts/plain-suite.sh build
      ;;
    sanitize)
      cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVEKKAR_SANITIZE=ON -DVEKKAR_WERROR=ON \
        -DVEKKAR_TESTS=ON >/dev/null
      cmake --build build-sanitize -j"$jobs"
      ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
      UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
        ctest --test-dir build-sanitize --output-on-failure -j"$jobs"
      ;;
    fuzz)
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
      ;;
    windows)
      scripts/test-windows.sh
      ;;
    *) echo "$0: unknown stage $stage" >&2; exit 2 ;;
  esac
  echo "$stage stage ($release): $(($(date +%s) - start)) s"
done
