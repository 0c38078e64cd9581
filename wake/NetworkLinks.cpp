// SPDX-License-Identifier: MIT
#include "wake/NetworkLinks.h"

namespace vekkar {

bool CarriesBroadcast(const NetworkLink& link) noexcept {
    return link.up && link.carrier && link.broadcast && !link.loopback && link.index != 0;
}

std::vector<unsigned> BroadcastLinkIndexes(std::span<const NetworkLink> links) {
    std::vector<unsigned> indexes;
    for (const NetworkLink& link : links) {
        if (CarriesBroadcast(link)) indexes.push_back(link.index);
    }
    return indexes;
}

}  // namespace vekkar
