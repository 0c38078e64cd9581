// SPDX-License-Identifier: MIT
#pragma once
// One wake-up: the frame for the MAC text, broadcast as one UDP datagram
// to 255.255.255.255 port 2050, out of the links that Broadcast chooses
// (wake/Broadcast.h).

#include <cstdint>
#include <string>
#include <string_view>

namespace vekkar {

inline constexpr std::uint16_t kWakePort = 2050;

enum class WakeOutcome {
    Sent,           // the datagram was handed to the system
    NothingToSend,  // the MAC text was empty
    Failed,         // the failure line was written
};

// The empty text returns at once and does nothing. A text in one of the
// usual MAC notations (see RecogniseMacNotation) wakes the address it
// names; any other text is decoded by position by BuildWakeFrame (see
// FrameForMacText). Every failure ends in WriteFailureLine, with the
// failure's reason; none leaves this function. A wake-up that one link
// took is sent, and each link that refused it is named on standard error
// ("vekkar: wake-up on lan1: sendmsg: Operation not permitted"). A
// failure's reason, as written to standard error, is also given in
// `reason`, for a window to show.
WakeOutcome SendWakeFrame(std::string_view macText, std::string& reason) noexcept;

}  // namespace vekkar
