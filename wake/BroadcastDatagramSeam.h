// SPDX-License-Identifier: MIT
#pragma once
// The seam of the broadcast: what each system's side (posix/, win32/)
// implements for it, and nothing else.
//
// One datagram to the limited broadcast address 255.255.255.255.
//
// The socket is AF_INET, SOCK_DGRAM, protocol 0, blocking and never bound,
// so the system picks the local address and port; SO_BROADCAST is set on
// it (as -1) before anything is sent, and it is closed before this
// returns or throws. The payload goes out in one sendto with no flags; an
// interrupted sendto is tried once more.
//
// Only when that sendto is refused for want of a route, the same payload
// goes to the same destination on the same socket once out of each link
// that CarriesBroadcast (POSIX: named per datagram with IP_PKTINFO;
// Windows: with IP_UNICAST_IF); a link needs no IPv4 address for that.

#include <cstdint>
#include <span>

namespace vekkar {

// Throws std::system_error, naming the call and the system's reason, when
// the socket or its option is refused, or when no datagram was taken
// whole (a short send counts as refused).
void BroadcastDatagram(std::span<const std::uint8_t> payload, std::uint16_t port);

}  // namespace vekkar
