// SPDX-License-Identifier: MIT
#include "wake/FailureLine.h"

#include "base/DiagnosticLine.h"

namespace vekkar {

void WriteFailureLine(std::string_view reason) noexcept {
    WriteLineIfReady(StandardStream::Output, kFailureLine);
    WriteDiagnosticLine("wake-up failed", reason);
}

}  // namespace vekkar
