// SPDX-License-Identifier: MIT
#include "base/DiagnosticLine.h"

#include <string>

namespace vekkar {

void AppendEscaped(std::string& line, std::string_view text) {
    constexpr char kDigits[] = "0123456789abcdef";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            line += c;
        } else if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else if (c == '\t') {
            line += "\\t";
        } else {
            line += "\\x";
            line += kDigits[byte >> 4];
            line += kDigits[byte & 15];
        }
    }
}

void WriteDiagnosticLine(std::string_view what, std::string_view reason) noexcept {
    try {
        std::string line = "vekkar: ";
        AppendEscaped(line, what);
        line += ": ";
        AppendEscaped(line, reason);
        line += '\n';
        WriteLineIfReady(StandardStream::Error, line);
    } catch (...) {
        // No memory for the line: it is only a diagnosis.
    }
}

}  // namespace vekkar
