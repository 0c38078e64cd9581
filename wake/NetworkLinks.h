#pragma once
// The machine's network links, as far as a wake-up needs them: which ones
// a broadcast can go out of when the system has no route for it.

#include <span>
#include <string>
#include <vector>

namespace vekkar {

struct NetworkLink {
    std::string name;
    unsigned index = 0;  // the system's interface index
    unsigned flags = 0;  // IFF_* as the system reports them
};

// Every interface once, with or without an IPv4 address. Throws
// std::system_error naming getifaddrs when the system does not tell.
std::vector<NetworkLink> ListNetworkLinks();

// True for a link that is up, has its carrier (IFF_RUNNING), supports
// broadcast and is not loopback.
bool CarriesBroadcast(const NetworkLink& link) noexcept;

// The indexes of the links that CarriesBroadcast, in the order given.
std::vector<unsigned> BroadcastLinkIndexes(std::span<const NetworkLink> links);

}  // namespace vekkar
