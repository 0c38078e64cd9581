# SPDX-License-Identifier: MIT
# Sourced by the test scripts: waits on processes, each with a bound of
# its own, so that a step that hangs ends the test with a line naming it
# instead of running into the test's own time-out without a word.
#   await_while_running PID SECONDS CONDITION...
#       polls CONDITION (a command) while PID runs: 0 once it holds,
#       1 when SECONDS ran out, 2 when PID ended first
#   await_exit PID SECONDS WHAT
#       waits for the child PID to end, and gives its exit status; after
#       SECONDS it ends PID, says "WHAT did not end within SECONDS s" and
#       gives 124, as timeout(1) does

# A child that has ended is a zombie until the shell reaps it, and then
# gone: one look at its state tells both.
running() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) && [[ -n "$state" && "$state" != Z* ]]
}

await_while_running() {
  local pid=$1 seconds=$2
  shift 2
  for _ in $(seq $((seconds * 10))); do
    "$@" && return 0
    running "$pid" || return 2
    sleep 0.1
  done
  "$@"
}

await_exit() {
  local pid=$1 seconds=$2 what=$3 status=0
  for _ in $(seq $((seconds * 10))); do
    running "$pid" || break
    sleep 0.1
  done
  if running "$pid"; then
    echo "$what did not end within $seconds s" >&2
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    return 124
  fi
  wait "$pid" || status=$?
  return $status
}
