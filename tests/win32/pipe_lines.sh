#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A program's lines reach a shell's pipe, into which Wine gives the
# program a handle whose mode cannot be set: a usage error on standard
# error, piped, as a script reads it. Run by scripts/test-windows.sh (its
# Wine server, in its private network namespace).
#   pipe_lines.sh PROGRAM_EXE NAME   (vekkar.exe vekkar, vekkar-wake.exe vekkar-wake)
set -euo pipefail
status=0
said=$(timeout 60 "$WINE" "$1" --bogus 2>&1 >/dev/null | cat) || status=$?
expected="$2: unknown option '--bogus'"$'\r\n'"Try '$2 --help'."$'\r'
if [[ "$said" != "$expected" ]]; then
  echo "the pipe got: $(printf '%q' "$said") (status $status)" >&2
  exit 1
fi
echo "a usage error's lines reach a pipe"
