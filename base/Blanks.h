// SPDX-License-Identifier: MIT
#pragma once
// Blanks as the classic INI readers and MAC notations know them: space
// and tab, nothing else.

#include <string_view>

namespace vekkar {

constexpr bool IsBlank(char c) noexcept { return c == ' ' || c == '\t'; }

// The text without blanks at either end.
constexpr std::string_view TrimBlanks(std::string_view text) noexcept {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace vekkar
