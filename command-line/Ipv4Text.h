// SPDX-License-Identifier: MIT
#pragma once
// An IPv4 address as the window's IP field writes it ("192.168.001.010",
// "192.168.  1. 10") or as a user types one ("192.168.1.10").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vekkar {

// Four groups of one to three decimal digits joined by dots, blanks
// around each group ignored, each group 0-255; leading zeros are decimal
// ("010" is ten). The address in host byte order; nothing for any other
// text, an empty group, or 0.0.0.0 (the field's "no address").
std::optional<std::uint32_t> ReadIpv4Text(std::string_view text);

// "192.168.1.10".
std::string Ipv4Text(std::uint32_t address);

}  // namespace vekkar
