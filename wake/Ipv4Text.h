#pragma once
// Dotted decimal IPv4 text, read without any name lookup.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vekkar {

// Accepts exactly four decimal numbers of one to three digits, each 0-255,
// joined by '.'; leading zeros are decimal ("010" is 10). Gives the address
// in host byte order, or nothing for any other text.
std::optional<std::uint32_t> ParseIpv4Text(std::string_view text);

}  // namespace vekkar
