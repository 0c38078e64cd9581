#pragma once
// One datagram to the limited broadcast address 255.255.255.255.
//
// The socket is AF_INET, SOCK_DGRAM, protocol 0, blocking and never bound,
// so the system picks the local address and port; SO_BROADCAST is set on
// it (as -1) before anything is sent, and it is closed before this
// returns or throws. The payload goes out in one sendto with no flags.
//
// Only when that sendto is refused for want of a route (ENETUNREACH), the
// same payload goes to the same destination on the same socket once out
// of each link that CarriesBroadcast, named per datagram with IP_PKTINFO;
// a link needs no IPv4 address for that.

#include <netinet/in.h>

#include <cstdint>
#include <span>

namespace vekkar {

// Throws std::system_error, naming the call and the system's reason, when
// the socket or its option is refused, or when no datagram was taken
// whole (a short send counts as refused).
void BroadcastDatagram(std::span<const std::uint8_t> payload, std::uint16_t port);

// One sendmsg of the payload on socket `fd` to `to`, out of the link with
// interface index `index` (IP_PKTINFO). True when the link took it whole;
// otherwise errno says why not.
bool SendOnLink(int fd, std::span<const std::uint8_t> payload, const sockaddr_in& to, unsigned index);

}  // namespace vekkar
