// SPDX-License-Identifier: MIT
#pragma once
// Letter case as the classic INI readers and Windows' file names fold it
// here: ASCII letters only, so that no byte of UTF-8 text ever changes.

#include <string_view>

namespace vekkar {

constexpr char AsciiUpper(char c) noexcept { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The same text, but for the case of its ASCII letters.
constexpr bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    }
    return true;
}

}  // namespace vekkar
