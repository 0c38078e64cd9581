// SPDX-License-Identifier: MIT
#include "wake/NetworkLinks.h"

#include <algorithm>

namespace vekkar {

bool IsLanLink(const NetworkLink& link) noexcept {
    return link.up && link.carrier && link.broadcast && !link.pointToPoint && !link.noArp && !link.loopback &&
           !link.tunnel && !link.noIpv4;
}

bool LeadsToAFarEnd(const NetworkLink& link) noexcept {
    return link.up && link.carrier && !link.noIpv4 && (link.tunnel || link.pointToPoint);
}

namespace {

const NetworkLink* Find(std::span<const NetworkLink> links, unsigned index) {
    if (index == 0) return nullptr;
    const auto found = std::find_if(links.begin(), links.end(), [&](const NetworkLink& l) { return l.index == index; });
    return found == links.end() ? nullptr : &*found;
}

bool HasPort(std::span<const NetworkLink> links, unsigned index) {
    return std::any_of(links.begin(), links.end(), [&](const NetworkLink& l) { return l.master == index; });
}

bool GetsACopy(std::span<const NetworkLink> links, const NetworkLink& link) {
    return link.index != 0 && IsLanLink(link) && !(link.aggregate && !HasPort(links, link.index));
}

// The first link, from `link` up its chain of masters, that `gets` takes;
// bounded by the list's length, so that a loop of masters ends.
template <typename Gets>
const NetworkLink* UpTheChain(std::span<const NetworkLink> links, const NetworkLink& link, Gets gets) {
    const NetworkLink* at = &link;
    for (std::size_t hops = 0; at && hops <= links.size(); ++hops) {
        if (gets(*at)) return at;
        at = Find(links, at->master);
    }
    return nullptr;
}

bool LanGetsACopyAt(std::span<const NetworkLink> links, const NetworkLink& link) {
    return UpTheChain(links, link, [&](const NetworkLink& l) { return GetsACopy(links, l); }) != nullptr;
}

// The link it stands on, where that is another listed link.
const NetworkLink* Lower(std::span<const NetworkLink> links, const NetworkLink& link) {
    return link.sameLanAs == link.index ? nullptr : Find(links, link.sameLanAs);
}

}  // namespace

std::vector<NetworkLink> LanLinksForBroadcast(std::span<const NetworkLink> links) {
    std::vector<NetworkLink> chosen;
    for (const NetworkLink& link : links) {
        if (!GetsACopy(links, link)) continue;
        const NetworkLink* master = Find(links, link.master);
        if (master && LanGetsACopyAt(links, *master)) continue;
        // The link it stands on carries the copy to their one LAN.
        const NetworkLink* lower = Lower(links, link);
        if (lower && LanGetsACopyAt(links, *lower)) continue;
        chosen.push_back(link);
    }
    return chosen;
}

unsigned LanCopyReachedThrough(std::span<const NetworkLink> links, std::span<const NetworkLink> chosen,
                               const NetworkLink& link) {
    const auto isChosen = [&](const NetworkLink& l) { return Find(chosen, l.index) != nullptr; };
    // The list's own entry, where it has one: the route's may be older.
    const NetworkLink* at = Find(links, link.index);
    if (!at) at = &link;
    if (const NetworkLink* found = UpTheChain(links, *at, isChosen)) return found->index;
    const NetworkLink* lower = Lower(links, *at);
    if (const NetworkLink* found = lower ? UpTheChain(links, *lower, isChosen) : nullptr) return found->index;
    return 0;
}

}  // namespace vekkar
