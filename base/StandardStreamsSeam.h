// SPDX-License-Identifier: MIT
#pragma once
// The seam of the standard streams: what each system's side (linux/,
// win32/) implements for them, and nothing else. Standard input, output
// and error as the program may rely on them: a GUI program's streams may
// be closed, or a pipe that nobody reads, and must never hold it up.

#include <string>
#include <string_view>

namespace vekkar {

// Puts /dev/null on each of fds 0, 1 and 2 that is closed, so that no
// later descriptor (the display connection, a socket) can take one of
// those numbers and receive what is meant for standard output or error.
// Called first thing at start, before anything opens a file.
void OpenClosedStandardDescriptors() noexcept;

enum class StandardStream { Output, Error };

// Writes `line` to the stream in one write, and only when the stream can
// take it at once; otherwise it is dropped (a closed stream, a GUI
// program's missing one, a full pipe that nobody reads). Never fails,
// never blocks, and raises no SIGPIPE.
void WriteLineIfReady(StandardStream stream, std::string_view line) noexcept;

// Writes a command's answer (--version, --help) whole to standard output,
// waiting for it as a command's output should; on Windows with the
// system's line ends, into the console the program was started from where
// it has no handle. Gives the system's reason where it could not ("" when
// it was written, or where there is nowhere at all to write it).
std::string WriteAnswer(std::string_view text) noexcept;

}  // namespace vekkar
