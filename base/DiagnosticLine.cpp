// SPDX-License-Identifier: MIT
#include "base/DiagnosticLine.h"

#include <string>

namespace vekkar {

void WriteDiagnosticLine(std::string_view what, std::string_view reason) noexcept {
    try {
        std::string line = "vekkar: ";
        line += what;
        line += ": ";
        line += reason;
        line += '\n';
        WriteLineIfReady(StandardStream::Error, line);
    } catch (...) {
        // No memory for the line: it is only a diagnosis.
    }
}

}  // namespace vekkar
