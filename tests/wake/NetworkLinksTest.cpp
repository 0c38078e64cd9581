#include "wake/NetworkLinks.h"

#include <gtest/gtest.h>
#include <net/if.h>

#include <set>
#include <string>
#include <vector>

namespace vekkar {
namespace {

TEST(NetworkLinks, OnlyLinksThatCanCarryABroadcast) {
    constexpr unsigned ready = IFF_UP | IFF_RUNNING | IFF_BROADCAST;
    const std::vector<NetworkLink> links = {
        {"eth0", 2, ready | IFF_MULTICAST},
        {"lo", 1, IFF_UP | IFF_RUNNING | IFF_LOOPBACK},
        {"lo-odd", 7, ready | IFF_LOOPBACK},
        {"down0", 3, IFF_RUNNING | IFF_BROADCAST},
        {"nocarrier0", 4, IFF_UP | IFF_BROADCAST},
        {"tun0", 5, IFF_UP | IFF_RUNNING | IFF_POINTOPOINT},
        {"eth1", 6, ready},
        {"noindex", 0, ready},
    };
    EXPECT_EQ(BroadcastLinkIndexes(links), (std::vector<unsigned>{2, 6}));
    EXPECT_TRUE(BroadcastLinkIndexes({}).empty());
}

TEST(NetworkLinks, ListsEveryInterfaceOnce) {
    // Every machine has a loopback link; it is listed, and never chosen.
    const std::vector<NetworkLink> links = ListNetworkLinks();
    std::set<std::string> names;
    for (const NetworkLink& link : links) EXPECT_TRUE(names.insert(link.name).second) << link.name;
    bool loopback = false;
    for (const NetworkLink& link : links) loopback |= (link.flags & IFF_LOOPBACK) != 0 && link.index != 0;
    EXPECT_TRUE(loopback);
    for (const NetworkLink& link : links) {
        if (link.flags & IFF_LOOPBACK) {
            EXPECT_FALSE(CarriesBroadcast(link));
        }
    }
}

}  // namespace
}  // namespace vekkar
