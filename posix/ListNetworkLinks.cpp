// SPDX-License-Identifier: MIT
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cerrno>
#include <memory>
#include <system_error>

#include "wake/NetworkLinksSeam.h"

namespace vekkar {

std::vector<NetworkLink> ListNetworkLinks() {
    ifaddrs* raw = nullptr;
    if (::getifaddrs(&raw) != 0) throw std::system_error(errno, std::generic_category(), "getifaddrs");
    const std::unique_ptr<ifaddrs, decltype(&::freeifaddrs)> list(raw, &::freeifaddrs);
    std::vector<NetworkLink> links;
    // Each interface has exactly one AF_PACKET entry, address or not.
    for (const ifaddrs* i = list.get(); i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_PACKET) continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(i->ifa_addr);
        const unsigned flags = i->ifa_flags;
        links.push_back({i->ifa_name, static_cast<unsigned>(link->sll_ifindex), (flags & IFF_UP) != 0,
                         (flags & IFF_RUNNING) != 0, (flags & IFF_BROADCAST) != 0, (flags & IFF_LOOPBACK) != 0});
    }
    return links;
}

}  // namespace vekkar
