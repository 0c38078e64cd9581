# SPDX-License-Identifier: MIT
# Sourced first by every script that sends, or shows a window: the script
# runs in a network namespace and a mount namespace of its own, so that
# nothing it sends leaves this machine and nothing it shows (an X server's
# sockets) can be reached by, or taken from, a test that runs beside it.
#   outside_private           true until the script has entered them (the
#                             place for its installs and builds)
#   enter_private FLAGS ARGS  runs "$0" ARGS once more under `unshare FLAGS`
#                             (-rnm, or -nm where it must stay real root);
#                             inside, checks that both namespaces are new
#                             and, right after the step, that the network
#                             holds loopback alone. A script that another
#                             one starts inside its namespaces stays there.
outside_private() { [[ -z "${VEKKAR_OUTER_NET:-}" ]]; }

enter_private() {
  local flags=$1
  shift
  if outside_private; then
    VEKKAR_OUTER_NET=$(readlink /proc/self/ns/net) VEKKAR_OUTER_MNT=$(readlink /proc/self/ns/mnt) \
      VEKKAR_ENTERED_PID=$$ exec unshare "$flags" "$0" "$@"
  fi
  if [[ "$(readlink /proc/self/ns/net)" == "$VEKKAR_OUTER_NET" ]]; then
    echo "$0: not in a private network namespace" >&2
    exit 1
  fi
  if [[ "$(readlink /proc/self/ns/mnt)" == "$VEKKAR_OUTER_MNT" ]]; then
    echo "$0: not in a private mount namespace" >&2
    exit 1
  fi
  # unshare runs the script in this very process: its id tells that the
  # network was made just now, so that nothing but loopback may be there.
  if [[ "${VEKKAR_ENTERED_PID:-}" == "$$" && "$(ip -o link | wc -l)" -ne 1 ]]; then
    echo "$0: the new network namespace holds more than loopback" >&2
    exit 1
  fi
  return 0
}
