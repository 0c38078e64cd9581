// SPDX-License-Identifier: MIT
#pragma once
// The machine's network links, as far as a wake-up needs them: which ones
// a broadcast can go out of when the system has no route for it.

#include <span>
#include <string>
#include <vector>

namespace vekkar {

struct NetworkLink {
    std::string name;
    unsigned index = 0;  // the system's interface index (IPv4)
    bool up = false;
    bool carrier = false;    // running: a cable or a radio link is there
    bool broadcast = false;  // the link can carry a broadcast
    bool loopback = false;
};

// Every interface once, with or without an IPv4 address: on POSIX from
// getifaddrs, on Windows from GetAdaptersAddresses. Throws
// std::system_error naming that call when the system does not tell.
std::vector<NetworkLink> ListNetworkLinks();

// True for a link that is up, has its carrier, supports broadcast, is not
// loopback and has an index.
bool CarriesBroadcast(const NetworkLink& link) noexcept;

// The indexes of the links that CarriesBroadcast, in the order given.
std::vector<unsigned> BroadcastLinkIndexes(std::span<const NetworkLink> links);

}  // namespace vekkar
