// SPDX-License-Identifier: MIT
#include "wake/WakeFrame.h"

#include <stdexcept>

#include "base/Utf8.h"

namespace vekkar {
namespace {

constexpr std::uint32_t HexDigitValue(unsigned char c) noexcept {
    if (c >= 0x30 && c <= 0x39) return c - 0x30u;
    if (c >= 0x41 && c <= 0x46) return c - 0x41u + 10u;
    if (c >= 0x61 && c <= 0x66) return c - 0x61u + 10u;
    return 0;
}

constexpr std::size_t kMacLength = 6;
constexpr std::size_t kMagicStart = 8;
constexpr std::size_t kMacCopies = 16;
constexpr std::array<std::uint8_t, 6> kTrailer{0x40, 0x00, 0x90, 0x90, 0x40, 0x00};

}  // namespace

std::uint32_t HexTextToNumber(std::string_view text) noexcept {
    std::uint32_t value = 0;
    for (std::size_t count = 1; !text.empty(); ++count) {
        if (count > 8) return 0;
        const std::size_t length = Utf8CharacterLength(text);
        // A character of several bytes is no digit, whatever its bytes.
        value = (value << 4) | (length == 1 ? HexDigitValue(static_cast<unsigned char>(text[0])) : 0);
        text.remove_prefix(length);
    }
    return value;
}

WakeFrame BuildWakeFrame(std::string_view macText) {
    std::array<std::uint8_t, kMacLength> mac{};
    std::string_view rest = macText;
    for (std::size_t i = 0; i < kMacLength; ++i) {
        std::size_t pairLength = 0;
        for (int half = 0; half < 2; ++half) {
            // The range failure: a text too short to hold pair i.
            const std::size_t length = Utf8CharacterLength(rest.substr(pairLength));
            if (length == 0) throw std::out_of_range("the MAC address has fewer than twelve characters");
            pairLength += length;
        }
        mac[i] = static_cast<std::uint8_t>(HexTextToNumber(rest.substr(0, pairLength)));
        rest.remove_prefix(pairLength);
    }

    WakeFrame frame;
    auto& b = frame.bytes;
    for (std::size_t j = 0; j < kMacLength; ++j) b[j] = mac[j];
    b[6] = 0x00;
    b[7] = 0x74;
    for (std::size_t j = 0; j < kMacLength; ++j) b[kMagicStart + j] = 0xFF;
    for (std::size_t k = 1; k <= kMacCopies; ++k) {
        for (std::size_t j = 0; j < kMacLength; ++j) b[kMagicStart + 6 * k + j] = b[j];
    }
    for (std::size_t j = 0; j < kTrailer.size(); ++j) b[110 + j] = kTrailer[j];
    return frame;
}

}  // namespace vekkar
