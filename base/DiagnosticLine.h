// SPDX-License-Identifier: MIT
#pragma once
// The program's diagnostic lines on standard error.

#include <cstddef>
#include <string>
#include <string_view>

#include "base/StandardStreamsSeam.h"

namespace vekkar {

// Appends `text` to `line` with its control characters (C0, DEL and C1)
// and every byte that is not part of valid UTF-8 written as C would write
// them ("\n", "\x1b", "\xff"): a line break or an escape sequence from a
// path, a name or an argument could otherwise forge a line of its own or
// drive the terminal.
void AppendEscaped(std::string& line, std::string_view text);

// At most `limit` bytes of `text`, cut at a character's start, and "..."
// where it was longer: an outside text shown in a line of its own.
std::string Shortened(std::string_view text, std::size_t limit);

// The name each of the program's lines begins with: "vekkar" unless the
// program names itself otherwise first thing at start ("vekkar-wake").
// `name` must outlive the program (a literal).
void NameTheProgram(std::string_view name) noexcept;
std::string_view ProgramName() noexcept;

// "<program>: <text>\n", with ProgramName() and `text` written escaped:
// a line of the program's own, for standard error.
std::string ProgramLine(std::string_view text);

// "<program>: <what>: <reason>\n" on standard error, as WriteLineIfReady;
// control characters in either part are written escaped ("\n", "\x1b").
void WriteDiagnosticLine(std::string_view what, std::string_view reason) noexcept;

}  // namespace vekkar
