#include "wake/MacNotation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vekkar {
namespace {

TEST(RecogniseMacNotation, UsualNotations) {
    const std::string digits = "001A2B3C4d5e";
    for (const std::string text : {
             "001A2B3C4d5e", "00:1A:2B:3C:4d:5e", "00-1A-2B-3C-4d-5e", "001A.2B3C.4d5e",
             " 001A2B3C4d5e", "\t00:1A:2B:3C:4d:5e  ", "  001A.2B3C.4d5e\t"}) {
        EXPECT_EQ(RecogniseMacNotation(text), std::optional<std::string>(digits)) << '"' << text << '"';
    }
}

TEST(RecogniseMacNotation, EverythingElseIsLeftAlone) {
    for (const std::string text : {
             "", "   ", "001A2B3C4D5", "001A2B3C4D5E7", "001A2B3C4D5G",
             "00:1A-2B:3C:4D:5E",      // mixed separators
             "00:1A:2B:3C:4D:5E:",     // trailing separator
             "0:01A:2B:3C:4D:5E",      // separator out of place
             "00:1A:2B:3C:4D",         // five pairs
             "001A:2B3C:4D5E",         // groups of four need dots
             "00.1A.2B.3C.4D.5E",      // pairs do not take dots
             "00 1A 2B 3C 4D 5E",      // blanks inside are not a notation
             "00::1A:2B:3C:4D:5E", "GGGGGGGGGGGG", "0x001A2B3C4D5E"}) {
        EXPECT_EQ(RecogniseMacNotation(text), std::nullopt) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace vekkar
