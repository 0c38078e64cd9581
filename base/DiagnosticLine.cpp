// SPDX-License-Identifier: MIT
#include "base/DiagnosticLine.h"

#include <string>

namespace vekkar {

namespace {

// The length of the UTF-8 character at the start of `text`, or 0 where it
// is no valid one (a stray or missing byte, an overlong form, a surrogate,
// past U+10FFFF) or is a C1 control (U+0080 to U+009F), which a terminal
// may obey as ESC would be.
std::size_t PrintableUtf8Length(std::string_view text) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = at(0);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2, code = lead & 0x1fu;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3, code = lead & 0x0fu;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4, code = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((at(i) & 0xc0) != 0x80) return 0;
        code = (code << 6) | (at(i) & 0x3fu);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    if (code >= 0x80 && code <= 0x9f) return 0;
    return length;
}

}  // namespace

void AppendEscaped(std::string& line, std::string_view text) {
    constexpr char kDigits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            if (const std::size_t length = PrintableUtf8Length(text.substr(i))) {
                line.append(text.substr(i, length));
                i += length - 1;
                continue;
            }
        }
        if (byte >= 0x20 && byte < 0x7f) {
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

std::string Shortened(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return std::string(text);
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) --end;
    return std::string(text.substr(0, end)) + "...";
}

namespace {
std::string_view programName = "vekkar";
}  // namespace

void NameTheProgram(std::string_view name) noexcept { programName = name; }
std::string_view ProgramName() noexcept { return programName; }

std::string ProgramLine(std::string_view text) {
    std::string line(programName);
    line += ": ";
    AppendEscaped(line, text);
    return line + '\n';
}

void WriteDiagnosticLine(std::string_view what, std::string_view reason) noexcept {
    try {
        // Each part escaped on its own: the reason follows in place of the
        // line end.
        std::string line = ProgramLine(what);
        line.pop_back();
        line += ": ";
        AppendEscaped(line, reason);
        line += '\n';
        WriteLineIfReady(StandardStream::Error, line);
    } catch (...) {
        // No memory for the line: it is only a diagnosis.
    }
}

}  // namespace vekkar
