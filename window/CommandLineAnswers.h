// SPDX-License-Identifier: MIT
#pragma once
// The command line's answers, the same in both windows' programs: the
// version, the usage, a usage error, and `--wake` (see WakeCommand).

#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "window/WakeCommand.h"

namespace vekkar {

// Answers what `arguments` (without the program's name) ask and gives the
// exit status; nothing where they ask for the window. `manual` is where
// --help says more is told. A failed --wake, or one with no saved MAC,
// also goes to `showBox` where the command line asks for it (--box: a
// launcher's action, a shortcut); a script's never waits on a person.
std::optional<int> AnswerCommandLine(std::span<const std::string_view> arguments, std::string_view version,
                                     std::string_view manual,
                                     const std::function<void(const WakeCommandOutcome&)>& showBox);

}  // namespace vekkar
