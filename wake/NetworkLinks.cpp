// SPDX-License-Identifier: MIT
#include "wake/NetworkLinks.h"

#include <algorithm>

namespace vekkar {

bool IsLanLink(const NetworkLink& link) noexcept {
    return link.up && link.carrier && link.broadcast && !link.pointToPoint && !link.noArp && !link.loopback &&
           !link.tunnel;
}

namespace {

const NetworkLink* Find(std::span<const NetworkLink> links, unsigned index) {
    const auto found = std::find_if(links.begin(), links.end(), [&](const NetworkLink& l) { return l.index == index; });
    return found == links.end() ? nullptr : &*found;
}

bool HasPort(std::span<const NetworkLink> links, unsigned index) {
    return std::any_of(links.begin(), links.end(), [&](const NetworkLink& l) { return l.master == index; });
}

bool GetsACopy(std::span<const NetworkLink> links, const NetworkLink& link) {
    return link.index != 0 && IsLanLink(link) && !(link.aggregate && !HasPort(links, link.index));
}

// Whether the LAN of `link` hears a copy sent out of it or of a master up
// its chain; bounded by the list's length, so that a loop of masters ends.
bool LanGetsACopyAt(std::span<const NetworkLink> links, const NetworkLink& link) {
    const NetworkLink* at = &link;
    for (std::size_t hops = 0; at && hops <= links.size(); ++hops) {
        if (GetsACopy(links, *at)) return true;
        at = Find(links, at->master);
    }
    return false;
}

}  // namespace

std::vector<NetworkLink> LanLinksForBroadcast(std::span<const NetworkLink> links) {
    std::vector<NetworkLink> chosen;
    for (const NetworkLink& link : links) {
        if (!GetsACopy(links, link)) continue;
        const NetworkLink* master = Find(links, link.master);
        if (master && LanGetsACopyAt(links, *master)) continue;
        // The link it stands on carries the copy to their one LAN.
        const NetworkLink* lower = link.sameLanAs == link.index ? nullptr : Find(links, link.sameLanAs);
        if (lower && LanGetsACopyAt(links, *lower)) continue;
        chosen.push_back(link);
    }
    return chosen;
}

}  // namespace vekkar
