// SPDX-License-Identifier: MIT
#pragma once
// The MAC field's bound, for both windows: its text never takes more bytes
// than a settings file gives back, so that what a save stores is what the
// next start shows. Written once over any 16-bit text (QString's and
// Windows' wchar_t alike); each window counts bytes as it stores them.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vekkar {

template <class Char>
struct FittedText {
    std::basic_string<Char> text;
    std::size_t caret = 0;  // where the cut began: the end of what was kept
};

// Of `text`, whose units [start, end) an edit has just put in, as much of
// the start of that insert as fits within `maxBytes` (as `bytesOf` counts
// a text), in whole characters: a surrogate pair is kept or cut whole.
// Nothing where not even the text without the insert fits. A longer kept
// part never takes fewer bytes, so the longest that fits is found by
// halving: a few counts of the text, not one a unit.
template <class Char, class ByteCount>
std::optional<FittedText<Char>> CutInsertToFit(std::basic_string_view<Char> text, std::size_t start, std::size_t end,
                                               std::size_t maxBytes, ByteCount bytesOf) {
    static_assert(sizeof(Char) == 2, "16-bit text");
    const auto isHigh = [](Char c) { return c >= 0xD800 && c <= 0xDBFF; };
    const auto isLow = [](Char c) { return c >= 0xDC00 && c <= 0xDFFF; };
    const auto whole = [&](std::size_t at) {  // `at`, or one before it where a pair would be split there
        return at > 0 && at < text.size() && isHigh(text[at - 1]) && isLow(text[at]) ? at - 1 : at;
    };
    start = whole(start);
    if (end < text.size() && whole(end) != end) ++end;
    const auto kept = [&](std::size_t cut) {
        std::basic_string<Char> joined(text.substr(0, cut));
        joined += text.substr(end);
        return joined;
    };
    const auto fits = [&](std::size_t cut) { return bytesOf(std::basic_string_view<Char>(kept(cut))) <= maxBytes; };
    if (!fits(start)) return std::nullopt;
    std::size_t lo = start, hi = end;  // the longest cut that fits lies in [lo, hi]
    while (lo < hi) {
        const std::size_t middle = lo + (hi - lo + 1) / 2;
        if (fits(whole(middle))) {
            lo = middle;
        } else {
            hi = middle - 1;
        }
    }
    const std::size_t cut = whole(lo);
    return FittedText<Char>{kept(cut), cut};
}

}  // namespace vekkar
