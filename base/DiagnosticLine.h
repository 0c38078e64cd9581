// SPDX-License-Identifier: MIT
#pragma once
// Lines for standard output and standard error that must never hold the
// program up: a GUI program's streams may be closed, or a pipe that
// nobody reads.

#include <string_view>

namespace vekkar {

enum class StandardStream { Output, Error };

// Writes `line` to the stream in one write, and only when the stream can
// take it at once; otherwise it is dropped (a closed stream, a GUI
// program's missing one, a full pipe that nobody reads). Never fails,
// never blocks, and raises no SIGPIPE.
void WriteLineIfReady(StandardStream stream, std::string_view line) noexcept;

// "vekkar: <what>: <reason>\n" on standard error, as WriteLineIfReady.
void WriteDiagnosticLine(std::string_view what, std::string_view reason) noexcept;

}  // namespace vekkar
