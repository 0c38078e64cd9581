// SPDX-License-Identifier: MIT
#include "wake/NetworkLinksSeam.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace vekkar {
namespace {

TEST(NetworkLinks, OnlyLinksThatCanCarryABroadcast) {
    //                     name         index up     carrier broadcast loopback
    const std::vector<NetworkLink> links = {
        {"eth0", 2, true, true, true, false},        {"lo", 1, true, true, false, true},
        {"lo-odd", 7, true, true, true, true},       {"down0", 3, false, true, true, false},
        {"nocarrier0", 4, true, false, true, false}, {"tun0", 5, true, true, false, false},
        {"eth1", 6, true, true, true, false},        {"noindex", 0, true, true, true, false},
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
    for (const NetworkLink& link : links) loopback |= link.loopback && link.index != 0;
    EXPECT_TRUE(loopback);
    for (const NetworkLink& link : links) {
        if (link.loopback) {
            EXPECT_FALSE(CarriesBroadcast(link));
        }
    }
}

}  // namespace
}  // namespace vekkar
