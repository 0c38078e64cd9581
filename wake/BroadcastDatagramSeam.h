// SPDX-License-Identifier: MIT
#pragma once
// The seam of the broadcast: what each system's side (linux/, win32/)
// implements for it, and nothing else.
//
// The wake-up's datagram to the limited broadcast address
// 255.255.255.255, out of the links that Broadcast (wake/Broadcast.h)
// chooses. The socket is AF_INET, SOCK_DGRAM, protocol 0, blocking and
// never bound, so the system picks the local address and port; SO_BROADCAST
// is set on it (as -1) before anything is sent, and so is the option that
// refuses a datagram too long for its link rather than fragmenting it
// (Linux: IP_MTU_DISCOVER as IP_PMTUDISC_DO; Windows: IP_DONTFRAGMENT); it
// is closed before this returns or throws. The routed send is one sendto with no flags (an
// interrupted one is tried once more); a copy on one link is named per
// datagram (Linux: IP_PKTINFO; Windows: IP_UNICAST_IF), on the same socket.
// A short send counts as refused. Both systems follow that sequence by
// DatagramBroadcast (wake/DatagramBroadcast.h) over their own socket calls.

#include <cstdint>
#include <span>

#include "wake/Broadcast.h"

namespace vekkar {

// Throws std::system_error (or std::runtime_error), naming the call and
// the system's reason, when the socket or one of its options is refused.
BroadcastReport BroadcastDatagram(std::span<const std::uint8_t> payload, std::uint16_t port);

}  // namespace vekkar
