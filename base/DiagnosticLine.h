#pragma once
// Lines for standard output and standard error that must never hold the
// program up: a GUI program's streams may be closed, or a pipe that
// nobody reads.

#include <string_view>

namespace vekkar {

// Writes `line` to `fd` in one write, and only when the descriptor can
// take it at once; otherwise it is dropped. Never fails, never blocks,
// and raises no SIGPIPE.
void WriteLineIfReady(int fd, std::string_view line) noexcept;

// "vekkar: <what>: <reason>\n" on standard error, as WriteLineIfReady.
void WriteDiagnosticLine(std::string_view what, std::string_view reason) noexcept;

}  // namespace vekkar
