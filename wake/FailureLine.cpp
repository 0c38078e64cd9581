#include "wake/FailureLine.h"

#include <unistd.h>

#include "base/DiagnosticLine.h"

namespace vekkar {

void WriteFailureLine(std::string_view reason) noexcept {
    WriteLineIfReady(STDOUT_FILENO, kFailureLine);
    WriteDiagnosticLine("wake-up failed", reason);
}

}  // namespace vekkar
