#include "wake/NetworkLinks.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cerrno>
#include <memory>
#include <system_error>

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
        links.push_back({i->ifa_name, static_cast<unsigned>(link->sll_ifindex), i->ifa_flags});
    }
    return links;
}

bool CarriesBroadcast(const NetworkLink& link) noexcept {
    constexpr unsigned wanted = IFF_UP | IFF_RUNNING | IFF_BROADCAST;
    return (link.flags & wanted) == wanted && !(link.flags & IFF_LOOPBACK) && link.index != 0;
}

std::vector<unsigned> BroadcastLinkIndexes(std::span<const NetworkLink> links) {
    std::vector<unsigned> indexes;
    for (const NetworkLink& link : links) {
        if (CarriesBroadcast(link)) indexes.push_back(link.index);
    }
    return indexes;
}

}  // namespace vekkar
