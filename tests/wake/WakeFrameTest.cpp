// SPDX-License-Identifier: MIT
#include "wake/WakeFrame.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vekkar {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(HexTextToNumber, Table) {
    const struct {
        std::string text;
        std::uint32_t value;
    } cases[] = {
        {"", 0},
        {"7", 7},
        {"a", 10},
        {"ff", 255},
        {"FF", 255},
        {"1G", 16},  // G counts as 0 but keeps its place
        {"G1", 1},
        {"GG", 0},
        {"0x1F", 31},
        {"FFFFFFFF", 4294967295u},
        {"12345678", 0x12345678u},
        {"123456789", 0},  // nine characters: 0, not the first eight
        {"FFFFFFFFF", 0},
        {"\x80\xff", 0},  // high codes are not digits, whatever the locale
        {"@`Gg/:", 0},    // the neighbours of each digit range
        {"\xc3\xa9"
         "1",
         1},                                                                         // é is one character, digit 0
        {"1\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 0x10000000u},  // eight characters, 15 bytes
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
         "1",
         0},  // nine characters
    };
    for (const auto& c : cases) EXPECT_EQ(HexTextToNumber(c.text), c.value) << '"' << c.text << '"';
}

// Every byte value alone: only 0-9, A-F and a-f have a value of their own.
TEST(HexTextToNumber, EveryByte) {
    constexpr std::string_view kHexDigits = "0123456789ABCDEFabcdef";
    constexpr std::uint32_t kValues[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 10, 11, 12, 13, 14, 15};
    for (int value = 0; value < 256; ++value) {
        const char c = static_cast<char>(value);
        const std::size_t digit = kHexDigits.find(c);
        const std::uint32_t expected = digit == std::string_view::npos ? 0 : kValues[digit];
        EXPECT_EQ(HexTextToNumber(std::string(1, c) + "1"), expected * 16 + 1) << "byte " << value;
    }
}

// The whole 116 bytes, laid out by hand: the MAC, 00 74, six FF, sixteen
// copies of the MAC, and the trailer.
Bytes Expected(const Bytes& mac) {
    Bytes frame = mac;
    frame.insert(frame.end(), {0x00, 0x74, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    for (int k = 0; k < 16; ++k) frame.insert(frame.end(), mac.begin(), mac.end());
    frame.insert(frame.end(), {0x40, 0x00, 0x90, 0x90, 0x40, 0x00});
    return frame;
}

// The six pairs are read by position, nothing trimmed or skipped, and
// the whole frame follows from them.
TEST(BuildWakeFrame, FullFrames) {
    const struct {
        std::string text;
        Bytes mac;
    } cases[] = {
        {"001A2B3C4D5E", {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}},
        {"001a2b3c4d5e", {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}},
        {"001A2B3C4d5e", {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}},
        {"00:1A:2B:3C:4D:5E", {0x00, 0x01, 0xA0, 0x2B, 0x03, 0xC0}},  // pairs 00, :1, A:, 2B, :3, C:
        {"00-1A-2B-3C-4D-5E", {0x00, 0x01, 0xA0, 0x2B, 0x03, 0xC0}},
        {" 001A2B3C4D5E", {0x00, 0x01, 0xA2, 0xB3, 0xC4, 0xD5}},   // the blank pairs with the first 0
        {"001A2B3C4D5E77", {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}},  // only twelve characters count
        {"001A2B3C4D5Ezzzz", {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}},
        {"FFFFFFFFFFFF", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},  // the constants stay
        {"GGGGGGGGGGGG", {0, 0, 0, 0, 0, 0}},
        // Characters, not bytes: é (two bytes), € (three) and an emoji (four)
        // each take one place; a byte that starts no UTF-8 character (a
        // Latin-1 é, a stray continuation byte, an overlong or surrogate
        // form) is a character of its own.
        {"\xc3\xa9"
         "0123456789AB",
         {0x00, 0x12, 0x34, 0x56, 0x78, 0x9A}},
        {"0\xe2\x82\xac"
         "23456789AB",
         {0x00, 0x23, 0x45, 0x67, 0x89, 0xAB}},
        {"01\xf0\x9f\x98\x80"
         "3456789AB",
         {0x01, 0x03, 0x45, 0x67, 0x89, 0xAB}},
        {"\xe9"
         "0123456789AB",
         {0x00, 0x12, 0x34, 0x56, 0x78, 0x9A}},
        {"\x80\xc0\xaf\xed\xa0\x80"
         "123456",
         {0x00, 0x00, 0x00, 0x12, 0x34, 0x56}},
        {"0\xc3"
         "123456789AB",
         {0x00, 0x12, 0x34, 0x56, 0x78, 0x9A}},  // a lead byte cut short
    };
    for (const auto& c : cases) {
        const WakeFrame f = BuildWakeFrame(c.text);
        ASSERT_EQ(Expected(c.mac).size(), kWakeFrameSize);
        EXPECT_EQ(Bytes(f.bytes.begin(), f.bytes.end()), Expected(c.mac)) << c.text;
    }
}

TEST(BuildWakeFrame, ShortTextIsARangeFailure) {
    for (const std::string& text :
         {std::string(), std::string("0"), std::string("001A2B3C4D5"), std::string("00\0", 3),
          std::string("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"),  // twelve bytes, six characters
          std::string("001A2B3C4D\xe2\x82\xac")}) {
        EXPECT_THROW(BuildWakeFrame(text), std::out_of_range) << text.size() << " characters";
    }
    // An embedded NUL is a character like any other.
    EXPECT_NO_THROW(BuildWakeFrame(std::string(12, '\0')));
}

}  // namespace
}  // namespace vekkar
