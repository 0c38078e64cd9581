// SPDX-License-Identifier: MIT
#pragma once
// `vekkar-wake --wait` and `vekkar-wake --listen`: the wake-up, then
// watching the woken machine until it answers; and, on the machine to be
// woken, what reaches it.

#include <optional>
#include <string>

#include "command-line/CommandLine.h"

namespace vekkar {

// The address to watch: --ip's, or the IP text the window saved. The
// wake-up is sent only once the address is known (a usage error, exit 2,
// names the file where none is saved or says what --ip was given). Then
// as RunWakeCommand; once sent, WaitForAnswer with the system's watch, and
// its line on standard error: "vekkar-wake: 192.0.2.2 answered after 3 s:
// TCP port 22 accepted a connection" (0), "... did not answer within 120 s
// (asked ...)" (kExitNoAnswer), or kExitInterrupted on Ctrl+C.
int RunWaitCommand(const CommandLine& line, const std::optional<std::string>& settingsPath);

// One line on standard output for each datagram heard:
// "2026-12-18 03:10:00 UTC from 192.0.2.1 on lan0, UDP port 2050: wakes
// 00:1A:2B:3C:4D:5E (this machine's lan0), Vekkar's 116-byte frame", or
// "... for another machine", or "... no wake sequence in 40 bytes". What
// could not be listened on is named on standard error. 0 at the end of
// --for, kExitInterrupted on Ctrl+C, 1 where nothing could be listened on.
int RunListenCommand(const CommandLine& line);

}  // namespace vekkar
