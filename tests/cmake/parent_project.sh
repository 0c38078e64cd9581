#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures tests/cmake/parent twice, with VEKKAR_TESTS unset and on,
# once with no build type and once with the parent's own; the parent fails
# its configure where Vekkar's tests and benchmarks are not there exactly
# when asked for, where Vekkar changed its build type, or where Vekkar's
# libraries give it anything but C++20 and the project's include root.
# Nothing is built.
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for tests in unset ON; do
  build_type=
  [[ $tests == ON ]] && build_type=Debug
  args=(-S "$source/tests/cmake/parent" -B "$work/$tests" -DVEKKAR_SOURCE_DIR="$source"
    -DCMAKE_BUILD_TYPE="$build_type" -DVEKKAR_PARENT_BUILD_TYPE="$build_type")
  [[ $tests == unset ]] || args+=(-DVEKKAR_TESTS="$tests")
  if ! cmake "${args[@]}" >"$work/$tests.log" 2>&1; then
    cat "$work/$tests.log"
    echo "the parent's configure failed with VEKKAR_TESTS $tests" >&2
    exit 1
  fi
done
echo "the parent project configures with and without Vekkar's tests"
