// SPDX-License-Identifier: MIT
#pragma once
// Ctrl+C (and Ctrl+Break) for a console command that waits: noted, for the
// command to end as it would, rather than ending the process. Windows only.

namespace vekkar {

void CatchInterrupt() noexcept;
bool InterruptRequested() noexcept;

}  // namespace vekkar
