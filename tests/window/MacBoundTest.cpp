// SPDX-License-Identifier: MIT
// The MAC field's bound, as both windows hold it: what an edit past the
// bound keeps of what it put in.

#include "window/MacBound.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace vekkar {
namespace {

// One byte a unit, but three for a character outside ASCII, as UTF-8 has it
// for most of the Basic Multilingual Plane (and two units, four bytes, a pair).
std::size_t Bytes(std::u16string_view text) {
    std::size_t n = 0;
    for (const char16_t c : text) n += c < 0x80 ? 1 : (c >= 0xD800 && c <= 0xDFFF ? 2 : 3);
    return n;
}

TEST(CutInsertToFit, KeepsAsMuchOfTheInsertAsFits) {
    const std::u16string pair = u"\U0001F600";  // four bytes
    const struct {
        const char* name;
        std::u16string text;
        std::size_t start, end, maxBytes;
        std::optional<std::u16string> kept;
        std::size_t caret;
    } cases[] = {
        {"fits whole", u"abcd", 1, 3, 4, u"abcd", 3},
        {"the insert's start, inside the text", u"abXYZcd", 2, 5, 5, u"abXcd", 3},
        {"at the end", u"abcXYZ", 3, 6, 4, u"abcX", 4},
        {"a key at the bound is refused", u"abcdX", 4, 5, 4, u"abcd", 4},
        {"a character of several bytes is kept whole or not at all", u"ab\u00E9\u00E9", 2, 4, 6, u"ab\u00E9", 3},
        {"a pair is never cut in half", u"a" + pair + u"b", 1, 3, 4, u"ab", 1},
        {"a pair that fits is kept", u"a" + pair + pair, 1, 5, 5, u"a" + pair, 3},
        {"a start inside a pair takes the whole pair", u"a" + pair + u"XY", 2, 5, 6, u"a" + pair + u"X", 4},
        {"an end inside a pair takes the whole pair", u"a" + pair + u"b", 1, 2, 5, u"ab", 1},
        {"not even the text without the insert fits", u"abcdef", 5, 6, 4, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        const auto fitted = CutInsertToFit(std::u16string_view(c.text), c.start, c.end, c.maxBytes, Bytes);
        ASSERT_EQ(fitted.has_value(), c.kept.has_value()) << c.name;
        if (!fitted) continue;
        EXPECT_TRUE(fitted->text == *c.kept) << c.name;
        EXPECT_EQ(fitted->caret, c.caret) << c.name;
    }
}

// A huge paste into an empty field: its first 2047 units, by halving.
TEST(CutInsertToFit, HugeInsert) {
    const std::u16string huge(100000, u'7');
    const auto fitted = CutInsertToFit(std::u16string_view(huge), 0, huge.size(), 2047, Bytes);
    ASSERT_TRUE(fitted);
    EXPECT_EQ(fitted->text.size(), 2047u);
    EXPECT_EQ(fitted->caret, 2047u);
}

}  // namespace
}  // namespace vekkar
