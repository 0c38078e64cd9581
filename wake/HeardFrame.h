// SPDX-License-Identifier: MIT
#pragma once
// What a datagram heard on a wake port would wake: the Magic Packet
// sequence (six 0xFF bytes, then sixteen copies of one MAC address)
// anywhere in it, and which form carries it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vekkar {

struct HeardFrame {
    enum class Form {
        Vekkar,  // the 116-byte wake frame, byte for byte as Vekkar sends it
        Common,  // the 102-byte sequence alone, as most wake-up tools send it
        Other,   // the sequence inside a datagram of another size (a password after it, say)
    };
    std::array<std::uint8_t, 6> mac{};
    Form form = Form::Other;
};

// The first wake sequence in `payload`; nothing where there is none.
std::optional<HeardFrame> ReadHeardFrame(std::span<const std::uint8_t> payload);

// "00:1A:2B:3C:4D:5E".
std::string MacText(const std::array<std::uint8_t, 6>& mac);

// "Vekkar's 116-byte frame", "the common 102-byte frame", "a wake sequence
// in 108 bytes".
std::string FormText(HeardFrame::Form form, std::size_t size);

}  // namespace vekkar
