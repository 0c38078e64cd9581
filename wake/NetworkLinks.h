// SPDX-License-Identifier: MIT
#pragma once
// The machine's network links, as far as a wake-up needs them: which ones
// a broadcast can go out of when the system has no route for it. The list
// itself is the system's (wake/NetworkLinksSeam.h).

#include <functional>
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

// True for a link that is up, has its carrier, supports broadcast, is not
// loopback and has an index.
bool CarriesBroadcast(const NetworkLink& link) noexcept;

// The indexes of the links that CarriesBroadcast, in the order given.
std::vector<unsigned> BroadcastLinkIndexes(std::span<const NetworkLink> links);

// The fallback where the system has no route for the broadcast: the
// datagram once out of every link that CarriesBroadcast, by `send`, which
// takes a link's index and gives 0 when the link took the datagram whole,
// or the system's error. Gives 0 when one link took it; otherwise the last
// link's error, or -1 when no link qualified.
int SendOnEveryLink(const std::function<int(unsigned index)>& send);

}  // namespace vekkar
