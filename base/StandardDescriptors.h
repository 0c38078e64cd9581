// SPDX-License-Identifier: MIT
#pragma once
// Standard input, output and error as the program may rely on them.

namespace vekkar {

// Puts /dev/null on each of fds 0, 1 and 2 that is closed, so that no
// later descriptor (the display connection, a socket) can take one of
// those numbers and receive what is meant for standard output or error.
// Called first thing at start, before anything opens a file.
void OpenClosedStandardDescriptors() noexcept;

}  // namespace vekkar
