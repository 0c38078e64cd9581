// SPDX-License-Identifier: MIT
#include "wake/MacNotation.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vekkar {
namespace {

TEST(RecogniseMacNotation, UsualNotations) {
    const std::string digits = "001A2B3C4d5e";
    for (const std::string text : {"001A2B3C4d5e", "00:1A:2B:3C:4d:5e", "00-1A-2B-3C-4d-5e", "001A.2B3C.4d5e",
                                   " 001A2B3C4d5e", "\t00:1A:2B:3C:4d:5e  ", "  001A.2B3C.4d5e\t"}) {
        EXPECT_EQ(RecogniseMacNotation(text), std::optional<std::string>(digits)) << '"' << text << '"';
    }
}

TEST(RecogniseMacNotation, EverythingElseIsLeftAlone) {
    for (const std::string text : {"", "   ", "001A2B3C4D5", "001A2B3C4D5E7", "001A2B3C4D5G",
                                   "00:1A-2B:3C:4D:5E",   // mixed separators
                                   "00:1A:2B:3C:4D:5E:",  // trailing separator
                                   "0:01A:2B:3C:4D:5E",   // separator out of place
                                   "00:1A:2B:3C:4D",      // five pairs
                                   "001A:2B3C:4D5E",      // groups of four need dots
                                   "00.1A.2B.3C.4D.5E",   // pairs do not take dots
                                   "00 1A 2B 3C 4D 5E",   // blanks inside are not a notation
                                   "00::1A:2B:3C:4D:5E", "GGGGGGGGGGGG", "0x001A2B3C4D5E"}) {
        EXPECT_EQ(RecogniseMacNotation(text), std::nullopt) << '"' << text << '"';
    }
}

// Only 0-9, A-F and a-f are hex digits: every other byte value leaves a
// notation unrecognised, in the last place as in the first.
TEST(RecogniseMacNotation, HexDigitsOverEveryByte) {
    constexpr std::string_view kHexDigits = "0123456789ABCDEFabcdef";
    for (int value = 0; value < 256; ++value) {
        const char c = static_cast<char>(value);
        const bool digit = kHexDigits.find(c) != std::string_view::npos;
        for (const std::string& text : {"00:1a:2b:3c:4d:5" + std::string(1, c), std::string(1, c) + "01a2b3c4d5e",
                                        "001a.2b3c.4d5" + std::string(1, c)}) {
            const auto recognised = RecogniseMacNotation(text);
            EXPECT_EQ(recognised.has_value(), digit) << "byte " << value << " in \"" << text << '"';
        }
    }
}

// What a typed text wakes, with no socket: a usual notation frames the
// digits it names, anything else is framed by position, exactly as typed.
TEST(FrameForMacText, NotationOrPosition) {
    const struct {
        std::string typed, framedAs;
    } cases[] = {
        {"00:1A:2B:3C:4D:5E", "001A2B3C4D5E"},      {"00-1a-2b-3c-4d-5e", "001a2b3c4d5e"},
        {"001A.2B3C.4D5E", "001A2B3C4D5E"},         {" 001A2B3C4D5E\t", "001A2B3C4D5E"},
        {"00:1A-2B:3C:4D:5E", "00:1A-2B:3C:4D:5E"},  // mixed separators: by position
        {"00 1A 2B 3C 4D 5E", "00 1A 2B 3C 4D 5E"}, {" 001A2B3C4D5", " 001A2B3C4D5"},
        {"GGGGGGGGGGGG", "GGGGGGGGGGGG"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FrameForMacText(c.typed).bytes, BuildWakeFrame(c.framedAs).bytes) << '"' << c.typed << '"';
    }
    EXPECT_EQ(FrameForMacText("00 1A 2B 3C 4D 5E").bytes[1], 0x01);  // the pair " 1"
    EXPECT_THROW(FrameForMacText("00:1A:2B:3C"), std::out_of_range);
}

}  // namespace
}  // namespace vekkar
