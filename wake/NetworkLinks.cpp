// SPDX-License-Identifier: MIT
#include "wake/NetworkLinks.h"

#include "wake/NetworkLinksSeam.h"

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

int SendOnEveryLink(const std::function<int(unsigned index)>& send) {
    int lastError = -1;
    bool taken = false;
    for (const unsigned index : BroadcastLinkIndexes(ListNetworkLinks())) {
        const int error = send(index);
        if (error == 0) {
            taken = true;
        } else {
            lastError = error;
        }
    }
    return taken ? 0 : lastError;
}

}  // namespace vekkar
