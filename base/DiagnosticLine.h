// SPDX-License-Identifier: MIT
#pragma once
// The program's diagnostic lines on standard error.

#include <string>
#include <string_view>

#include "base/StandardStreamsSeam.h"

namespace vekkar {

// Appends `text` to `line` with its control characters written as C would
// write them ("\n", "\x1b"): a line break or an escape sequence from a
// path or a name could otherwise forge a line of its own or drive the
// terminal.
void AppendEscaped(std::string& line, std::string_view text);

// "vekkar: <what>: <reason>\n" on standard error, as WriteLineIfReady;
// control characters in either part are written escaped ("\n", "\x1b").
void WriteDiagnosticLine(std::string_view what, std::string_view reason) noexcept;

}  // namespace vekkar
