// SPDX-License-Identifier: MIT
#include "wake/NetworkLinks.h"

#include <algorithm>

namespace vekkar {

bool IsLanLink(const NetworkLink& link) noexcept {
    return link.up && link.carrier && link.broadcast && !link.pointToPoint && !link.noArp && !link.loopback;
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

}  // namespace

std::vector<NetworkLink> LanLinksForBroadcast(std::span<const NetworkLink> links) {
    std::vector<NetworkLink> chosen;
    for (const NetworkLink& link : links) {
        if (!GetsACopy(links, link)) continue;
        // Bounded by the list's length, so that a loop of masters ends too.
        bool masterGetsOne = false;
        const NetworkLink* master = Find(links, link.master);
        for (std::size_t hops = 0; master && hops < links.size() && !masterGetsOne; ++hops) {
            masterGetsOne = GetsACopy(links, *master);
            master = Find(links, master->master);
        }
        if (!masterGetsOne) chosen.push_back(link);
    }
    return chosen;
}

}  // namespace vekkar
