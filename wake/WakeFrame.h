// SPDX-License-Identifier: MIT
#pragma once
// The wake frame: the 116-byte payload of the wake-up datagram.
//
// Layout, offsets from 0:
//   0-5     the six MAC bytes
//   6-7     0x00 0x74
//   8-13    0xFF x 6          } the Magic Packet sequence (102 bytes)
//   14-109  MAC bytes x 16    }
//   110-115 0x40 0x00 0x90 0x90 0x40 0x00

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vekkar {

inline constexpr std::size_t kWakeFrameSize = 116;

// A plain fixed-size value; the caller owns it and nothing keeps it.
struct WakeFrame {
    std::array<std::uint8_t, kWakeFrameSize> bytes{};
};
static_assert(sizeof(WakeFrame) == kWakeFrameSize);

// Characters are those of UTF-8 text (see Utf8CharacterLength): a valid
// sequence is one character, any other byte is one too.

// Converts up to eight characters of hex text into a number.
// Digit values come from a one-byte character's code alone: '0'-'9',
// 'A'-'F', 'a'-'f'; every other character (a character of several bytes
// included) counts as digit 0 but still takes its place.
// More than eight characters give 0. Never fails.
std::uint32_t HexTextToNumber(std::string_view text) noexcept;

// Decodes the first twelve characters of the MAC text by position, as six
// hex pairs (1-2, 3-4, ... 11-12), and lays out the frame. Nothing is
// trimmed or skipped; characters after the twelfth are ignored.
// Throws std::out_of_range when the text has fewer than twelve characters;
// all six pairs are decoded before any other byte is written.
WakeFrame BuildWakeFrame(std::string_view macText);

}  // namespace vekkar
