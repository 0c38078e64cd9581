// SPDX-License-Identifier: MIT
#pragma once
// The program reads no command line, with the two exceptions every
// program has: --version and --help. They are answered before anything
// else starts (no window, no display connection, no socket).

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vekkar {

// The text to print for the first --version or --help among `arguments`
// (without the program's name), or nothing: then every argument is ignored.
//   --version  "vekkar <version>\n"
//   --help     a short usage
std::optional<std::string> AnswerCommandLine(std::span<const std::string_view> arguments, std::string_view version);

}  // namespace vekkar
