// SPDX-License-Identifier: MIT
#pragma once
// The program's diagnostic lines on standard error.

#include <string_view>

#include "base/StandardStreamsSeam.h"

namespace vekkar {

// "vekkar: <what>: <reason>\n" on standard error, as WriteLineIfReady;
// control characters in either part are written escaped ("\n", "\x1b").
void WriteDiagnosticLine(std::string_view what, std::string_view reason) noexcept;

}  // namespace vekkar
