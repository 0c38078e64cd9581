// SPDX-License-Identifier: MIT
#pragma once
// Characters of 8-bit text read as UTF-8: a valid sequence is one
// character, and so is each byte that does not start one (a Latin-1 byte
// of an old file counts as the one character it was there).

#include <cstddef>
#include <string>
#include <string_view>

namespace vekkar {

// One character read from the start of `text`: its code point and its
// length in bytes, 1 to 4; length 0 where no well-formed sequence starts
// there (an overlong form, a surrogate, a code point past U+10FFFF, a
// sequence cut short), or `text` is empty. With `surrogates`, a
// surrogate's three bytes (WTF-8, as AppendUtf8 writes one) are read too.
struct Utf8Sequence {
    char32_t code = 0;
    std::size_t length = 0;
};
constexpr Utf8Sequence ReadUtf8Sequence(std::string_view text, bool surrogates = false) noexcept {
    if (text.empty()) return {};
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t code = 0, least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1Fu, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0Fu, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07u, least = 0x10000;
    } else {
        return {};
    }
    if (text.size() < length) return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return {};
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
    if (code < least || code > 0x10FFFF || (!surrogates && code >= 0xD800 && code <= 0xDFFF)) return {};
    return {code, length};
}

// The length in bytes of the character at the start of `text`: that of
// its valid UTF-8 sequence, 1 for any other byte, 0 for the empty text.
constexpr std::size_t Utf8CharacterLength(std::string_view text) noexcept {
    if (text.empty()) return 0;
    const std::size_t length = ReadUtf8Sequence(text).length;
    return length == 0 ? 1 : length;
}

// Appends the UTF-8 bytes of code point `code` (below U+110000); a
// surrogate is written as its own three bytes, as WTF-8 does, for a caller
// that keeps one.
inline void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace vekkar
