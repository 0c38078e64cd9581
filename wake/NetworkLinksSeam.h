// SPDX-License-Identifier: MIT
#pragma once
// The seam of the network links: what each system's side (linux/,
// win32/) implements for them, and nothing else.

#include <cstdint>
#include <optional>
#include <vector>

#include "wake/NetworkLinks.h"

namespace vekkar {

// Every interface once, with or without an IPv4 address, with its master:
// on Linux one RTM_GETLINK dump, on Windows GetIfTable2. Throws
// std::system_error (or std::runtime_error) naming that call when the
// system does not tell.
std::vector<NetworkLink> ListNetworkLinks();

// The link that the system's route for a UDP datagram to 255.255.255.255
// `port`, sent by this user with no mark, leaves through: on Linux one
// RTM_GETROUTE and one RTM_GETLINK, on Windows GetBestInterfaceEx and
// GetIfEntry2. Nothing where there is no such route or the system does
// not tell. On Linux, throws std::runtime_error naming the request
// ("RTM_GETLINK: no answer within 2 s") where the kernel's answer is cut,
// malformed or late.
std::optional<NetworkLink> BroadcastRouteLink(std::uint16_t port);

}  // namespace vekkar
