// SPDX-License-Identifier: MIT
#include "command-line/Ipv4Text.h"

#include "base/Blanks.h"

namespace vekkar {

std::optional<std::uint32_t> ReadIpv4Text(std::string_view text) {
    std::uint32_t address = 0;
    for (int group = 0; group < 4; ++group) {
        const std::size_t dot = text.find('.');
        // Groups 0 to 2 need a dot after them, and the last must have none: "1.2.3" fails on its
        // fourth group and "1.2.3.4.5" on its last.
        if ((group < 3) == (dot == std::string_view::npos)) return std::nullopt;
        const std::string_view digits = TrimBlanks(text.substr(0, dot));
        // Three digits at most keep `value` at or below 999 before the 255 check, so "0001" is
        // rejected.
        if (digits.empty() || digits.size() > 3) return std::nullopt;
        unsigned value = 0;
        for (const char c : digits) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + static_cast<unsigned>(c - '0');
        }
        if (value > 255) return std::nullopt;
        address = (address << 8) | value;
        text = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    }
    if (address == 0) return std::nullopt;
    return address;
}

std::string Ipv4Text(std::uint32_t address) {
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 255) + "." +
           std::to_string((address >> 8) & 255) + "." + std::to_string(address & 255);
}

}  // namespace vekkar
