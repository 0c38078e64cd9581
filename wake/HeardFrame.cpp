// SPDX-License-Identifier: MIT
#include "wake/HeardFrame.h"

#include <algorithm>

#include "wake/WakeFrame.h"

namespace vekkar {
namespace {

constexpr std::size_t kSequence = 6 + 16 * 6;

bool SequenceAt(std::span<const std::uint8_t> payload, std::size_t at) {
    if (at + kSequence > payload.size()) return false;
    if (!std::all_of(payload.begin() + at, payload.begin() + at + 6, [](std::uint8_t b) { return b == 0xFF; }))
        return false;
    const auto mac = payload.subspan(at + 6, 6);
    for (std::size_t copy = 1; copy < 16; ++copy) {
        if (!std::equal(mac.begin(), mac.end(), payload.begin() + at + 6 + copy * 6)) return false;
    }
    return true;
}

}  // namespace

std::optional<HeardFrame> ReadHeardFrame(std::span<const std::uint8_t> payload) {
    for (std::size_t at = 0; at + kSequence <= payload.size(); ++at) {
        if (!SequenceAt(payload, at)) continue;
        HeardFrame heard;
        std::copy_n(payload.begin() + at + 6, 6, heard.mac.begin());
        if (payload.size() == kSequence) {
            heard.form = HeardFrame::Form::Common;
        } else if (payload.size() == kWakeFrameSize && at == 8) {
            const std::string hex = MacText(heard.mac);
            std::string digits;
            for (const char c : hex) {
                if (c != ':') digits += c;
            }
            const WakeFrame vekkar = BuildWakeFrame(digits);
            if (std::equal(vekkar.bytes.begin(), vekkar.bytes.end(), payload.begin()))
                heard.form = HeardFrame::Form::Vekkar;
        }
        return heard;
    }
    return std::nullopt;
}

std::string MacText(const std::array<std::uint8_t, 6>& mac) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < mac.size(); ++i) {
        if (i) text += ':';
        text += kDigits[mac[i] >> 4];
        text += kDigits[mac[i] & 15];
    }
    return text;
}

std::string FormText(HeardFrame::Form form, std::size_t size) {
    switch (form) {
        case HeardFrame::Form::Vekkar: return "Vekkar's 116-byte frame";
        case HeardFrame::Form::Common: return "the common 102-byte frame";
        case HeardFrame::Form::Other: break;
    }
    return "a wake sequence in " + std::to_string(size) + " bytes";
}

}  // namespace vekkar
