#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs one Windows test program under Wine for ctest (the toolchain's
# emulator). Its output goes through a file: a Wine helper that the test
# starts (the desktop process, when it was not running) inherits the
# test's standard output and outlives it, and would hold ctest's pipe open
# for ever.
out=$(mktemp)
status=0
/usr/lib/wine/wine64 "$@" </dev/null >"$out" 2>&1 || status=$?
cat "$out"
rm -f "$out"
exit "$status"
