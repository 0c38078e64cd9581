// SPDX-License-Identifier: MIT
#pragma once
// The command line's answers, the same in every program: the version, the
// usage, a usage error, and the wake-up (see WakeCommand).

#include <functional>
#include <optional>
#include <string_view>

#include "command-line/CommandLine.h"
#include "command-line/WakeCommand.h"

namespace vekkar {

// Answers what `line` asks and gives the exit status; nothing where it
// asks for the window, or for --listen, which vekkar-wake answers itself
// (WaitCommand.h, as it does --wait: the window's program never links
// them). `help` is what --help prints. A failed wake-up, or
// one with no saved MAC, also goes to `showBox` where the line asks for it
// (--box: a launcher's action, a shortcut); a script's never waits on a
// person.
std::optional<int> AnswerCommandLine(const CommandLine& line, std::string_view version, std::string_view help,
                                     const std::function<void(const WakeCommandOutcome&)>& showBox = {});

}  // namespace vekkar
