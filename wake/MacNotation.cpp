#include "wake/MacNotation.h"

namespace vekkar {
namespace {

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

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

}  // namespace vekkar
