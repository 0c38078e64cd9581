// SPDX-License-Identifier: MIT
#include "wake/MacNotation.h"

#include "base/Blanks.h"

namespace vekkar {
namespace {

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Hex digits in runs of `group` characters, one `separator` between runs.
std::optional<std::string> Digits(std::string_view text, std::size_t group, char separator) {
    const std::size_t groups = 12 / group;
    const std::size_t expected = separator ? 12 + groups - 1 : 12;
    if (text.size() != expected) return std::nullopt;
    std::string digits;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool separatorPlace = separator && (i + 1) % (group + 1) == 0;
        if (separatorPlace) {
            if (text[i] != separator) return std::nullopt;
        } else if (IsHexDigit(text[i])) {
            digits += text[i];
        } else {
            return std::nullopt;
        }
    }
    return digits;
}

}  // namespace

std::optional<std::string> RecogniseMacNotation(std::string_view text) {
    const std::string_view trimmed = TrimBlanks(text);
    if (auto d = Digits(trimmed, 12, '\0')) return d;
    if (auto d = Digits(trimmed, 2, ':')) return d;
    if (auto d = Digits(trimmed, 2, '-')) return d;
    if (auto d = Digits(trimmed, 4, '.')) return d;
    return std::nullopt;
}

WakeFrame FrameForMacText(std::string_view text) {
    const auto digits = RecogniseMacNotation(text);
    return BuildWakeFrame(digits ? std::string_view(*digits) : text);
}

}  // namespace vekkar
