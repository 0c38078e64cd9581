// SPDX-License-Identifier: MIT
#include "wake/WakeFrame.h"

#include <stdexcept>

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
    if (text.size() > 8) return 0;
    std::uint32_t value = 0;
    for (const char c : text) {
        value = (value << 4) | HexDigitValue(static_cast<unsigned char>(c));
    }
    return value;
}

WakeFrame BuildWakeFrame(std::string_view macText) {
    std::array<std::uint8_t, kMacLength> mac{};
    for (std::size_t i = 0; i < kMacLength; ++i) {
        // The range failure: a text too short to hold pair i.
        if (macText.size() < 2 * i + 2) throw std::out_of_range("the MAC address has fewer than twelve characters");
        const char pair[2] = {macText[2 * i], macText[2 * i + 1]};
        mac[i] = static_cast<std::uint8_t>(HexTextToNumber(std::string_view(pair, 2)));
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
