// SPDX-License-Identifier: MIT
#pragma once
// Ctrl+C for a command that waits: noted, for the command to end as it
// would, rather than ending the process. Each system catches it in its
// own way (linux/Interrupt.cpp: SIGINT, without restarting the call it
// interrupts, so that a poll returns at once; win32/Interrupt.cpp: the
// console's Ctrl+C and Ctrl+Break).

namespace vekkar {

// From here on, Ctrl+C is noted rather than ending the process.
void CatchInterrupt() noexcept;

// Whether Ctrl+C came since CatchInterrupt.
bool InterruptRequested() noexcept;

}  // namespace vekkar
