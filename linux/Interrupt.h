// SPDX-License-Identifier: MIT
#pragma once
// Ctrl+C for a command that waits: SIGINT is caught (without restarting
// the call it interrupts, so that a poll returns at once) and only noted,
// for the command to end as it would. Linux only.

namespace vekkar {

// From here on, SIGINT is noted rather than ending the process.
void CatchInterrupt() noexcept;

// Whether SIGINT came since CatchInterrupt.
bool InterruptRequested() noexcept;

}  // namespace vekkar
