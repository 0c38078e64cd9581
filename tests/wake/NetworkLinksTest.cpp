// SPDX-License-Identifier: MIT
// Which links a wake-up goes out of, and what is told: the rule as tables
// over links that a fake system gives, and the system's own list.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "wake/Broadcast.h"
#include "wake/NetworkLinksSeam.h"

namespace vekkar {
namespace {

NetworkLink Lan(std::string name, unsigned index) {
    NetworkLink link;
    link.name = std::move(name);
    link.index = index;
    link.up = link.carrier = link.broadcast = true;
    return link;
}

template <typename Change>
NetworkLink With(NetworkLink link, Change change) {
    change(link);
    return link;
}

const NetworkLink kTunnel = With(Lan("tun0", 9), [](NetworkLink& l) {
    l.broadcast = false;
    l.pointToPoint = l.noArp = true;
});
const NetworkLink kLoopback = With(Lan("lo", 1), [](NetworkLink& l) {
    l.broadcast = false;
    l.loopback = true;
});

std::vector<std::string> Names(const std::vector<NetworkLink>& links) {
    std::vector<std::string> names;
    for (const NetworkLink& link : links) names.push_back(link.name);
    return names;
}

TEST(NetworkLinks, LanLinksGetOneCopyEach) {
    struct Case {
        const char* what;
        std::vector<NetworkLink> links;
        std::vector<std::string> chosen;
    };
    const NetworkLink bridge = With(Lan("br0", 20), [](NetworkLink& l) { l.aggregate = true; });
    const NetworkLink bond = With(Lan("bond0", 21), [](NetworkLink& l) {
        l.aggregate = true;
        l.master = 20;
    });
    const Case cases[] = {
        {"two LANs, in order", {Lan("eth0", 2), Lan("eth1", 3)}, {"eth0", "eth1"}},
        {"down, no carrier, no broadcast",
         {With(Lan("down0", 2), [](NetworkLink& l) { l.up = false; }),
          With(Lan("nocarrier0", 3), [](NetworkLink& l) { l.carrier = false; }),
          With(Lan("nobroadcast0", 4), [](NetworkLink& l) { l.broadcast = false; }), Lan("eth0", 5)},
         {"eth0"}},
        {"loopback, a tunnel, NOARP, no index",
         {kLoopback, kTunnel, With(Lan("noarp0", 4), [](NetworkLink& l) { l.noArp = true; }),
          With(Lan("lo-odd", 5), [](NetworkLink& l) { l.loopback = true; }), Lan("noindex", 0), Lan("eth0", 6)},
         {"eth0"}},
        {"a bridge and its port: the bridge alone",
         {With(Lan("eth0", 2), [](NetworkLink& l) { l.master = 20; }), bridge},
         {"br0"}},
        {"a bridge with no port: none", {bridge, Lan("eth1", 3)}, {"eth1"}},
        {"a port whose bridge is down: the port",
         {With(Lan("eth0", 2), [](NetworkLink& l) { l.master = 20; }),
          With(bridge, [](NetworkLink& l) { l.up = false; })},
         {"eth0"}},
        {"a bond in a bridge: the bridge, up the whole chain",
         {With(Lan("eth0", 2), [](NetworkLink& l) { l.master = 21; }), bond, bridge},
         {"br0"}},
        {"a loop of masters ends",
         {With(Lan("a", 2), [](NetworkLink& l) { l.master = 3; }),
          With(Lan("b", 3), [](NetworkLink& l) { l.master = 2; })},
         {}},
        {"a tap, a vxlan: tunnels, no LAN",
         {With(Lan("tap0", 7), [](NetworkLink& l) { l.tunnel = true; }),
          With(Lan("vx0", 8), [](NetworkLink& l) { l.tunnel = true; }), Lan("eth0", 6)},
         {"eth0"}},
        {"a bridge whose port is a tap stays a LAN (a virtual machine's)",
         {With(Lan("tap1", 8),
               [](NetworkLink& l) {
                   l.tunnel = true;
                   l.master = 20;
               }),
          bridge},
         {"br0"}},
        {"a macvlan and the link it stands on: the link alone",
         {Lan("eth0", 2), With(Lan("mv0", 3), [](NetworkLink& l) { l.sameLanAs = 2; })},
         {"eth0"}},
        {"a macvlan on a bridge's port: the bridge alone",
         {With(Lan("eth0", 2), [](NetworkLink& l) { l.master = 20; }), bridge,
          With(Lan("mv0", 3), [](NetworkLink& l) { l.sameLanAs = 2; })},
         {"br0"}},
        {"a macvlan whose link is not listed (another namespace's): its own",
         {With(Lan("mv0", 3), [](NetworkLink& l) { l.sameLanAs = 40; })},
         {"mv0"}},
        {"a VLAN is a LAN of its own", {Lan("eth0", 2), Lan("eth0.5", 3)}, {"eth0", "eth0.5"}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Names(LanLinksForBroadcast(c.links)), c.chosen) << c.what;
}

// A system that answers from a table and records what was sent where.
class FakeSystem final : public BroadcastSystem {
public:
    std::optional<NetworkLink> route;
    std::vector<NetworkLink> links;
    SendAnswer routed;
    std::map<std::string, SendAnswer> onLink;  // a link not named takes it
    bool listFails = false;
    std::vector<std::string> sent;  // "routed", then each link's name

    std::string routeFails;  // the route's question throws this
    std::optional<NetworkLink> RouteLink() override {
        if (!routeFails.empty()) throw std::runtime_error(routeFails);
        return route;
    }
    std::vector<NetworkLink> Links() override {
        if (listFails) throw std::runtime_error("RTM_GETLINK: Cannot allocate memory");
        return links;
    }
    SendAnswer SendRouted() override {
        sent.push_back("routed");
        return routed;
    }
    SendAnswer SendOnLink(const NetworkLink& link) override {
        sent.push_back(link.name);
        const auto answer = onLink.find(link.name);
        return answer == onLink.end() ? SendAnswer{} : answer->second;
    }
};

const SendAnswer kNoRoute{SendAnswer::Kind::NoRoute, "sendto: Network is unreachable"};
const SendAnswer kRefused{SendAnswer::Kind::Refused, "sendmsg: Operation not permitted"};

TEST(NetworkLinks, TheRuleDecidesWhereTheWakeUpGoesAndWhatIsTold) {
    struct Case {
        const char* what;
        std::optional<NetworkLink> route;
        SendAnswer routed;
        std::map<std::string, SendAnswer> onLink;
        std::vector<std::string> sent;
        bool taken;
        std::string told;  // the refusals where taken, the failure's reason otherwise
    };
    const NetworkLink pulled = With(Lan("lan0", 2), [](NetworkLink& l) { l.carrier = false; });
    const Case cases[] = {
        {"a route through a LAN: the one send", Lan("lan0", 2), {}, {}, {"routed"}, true, ""},
        {"a route through loopback: the one send", kLoopback, {}, {}, {"routed"}, true, ""},
        {"a route the system does not name: the one send", std::nullopt, {}, {}, {"routed"}, true, ""},
        {"a kill switch's refusal is respected",
         std::nullopt,
         {SendAnswer::Kind::Refused, "sendto: No route to host"},
         {},
         {"routed"},
         false,
         "sendto: No route to host"},
        {"a VPN holds the route: the tunnel and every LAN", kTunnel, {}, {}, {"routed", "lan0", "lan1"}, true, ""},
        {"a tap holds the route: the tap and every LAN",
         With(Lan("tap0", 9), [](NetworkLink& l) { l.tunnel = true; }),
         {},
         {},
         {"routed", "lan0", "lan1"},
         true,
         ""},
        {"a pulled cable holds the route: every other LAN", pulled, {}, {}, {"routed", "lan1"}, true, ""},
        {"the route's LAN itself is no second copy",
         With(Lan("lan0", 2), [](NetworkLink& l) { l.noArp = true; }),
         {},
         {},
         {"routed", "lan1"},
         true,
         ""},
        {"no route: every LAN", std::nullopt, kNoRoute, {}, {"routed", "lan0", "lan1"}, true, ""},
        {"no route, one LAN refuses, the other takes it: sent, the refusal told",
         std::nullopt,
         kNoRoute,
         {{"lan0", kRefused}},
         {"routed", "lan0", "lan1"},
         true,
         "on lan0: sendmsg: Operation not permitted"},
        {"no route, the first takes it, the last refuses: still sent",
         std::nullopt,
         kNoRoute,
         {{"lan1", kRefused}},
         {"routed", "lan0", "lan1"},
         true,
         "on lan1: sendmsg: Operation not permitted"},
        {"no route, every LAN refuses: each is named",
         std::nullopt,
         kNoRoute,
         {{"lan0", kRefused}, {"lan1", kRefused}},
         {"routed", "lan0", "lan1"},
         false,
         "sendto: Network is unreachable; on lan0: sendmsg: Operation not permitted; on lan1: sendmsg: Operation not "
         "permitted"},
        {"a tunnel refuses, a LAN takes it: sent, the tunnel told",
         kTunnel,
         {SendAnswer::Kind::Refused, "sendto: No buffer space available"},
         {{"lan1", kRefused}},
         {"routed", "lan0", "lan1"},
         true,
         "on tun0: sendto: No buffer space available; on lan1: sendmsg: Operation not permitted"},
    };
    for (const Case& c : cases) {
        FakeSystem system;
        system.route = c.route;
        system.routed = c.routed;
        system.onLink = c.onLink;
        system.links = {kLoopback, Lan("lan0", 2), kTunnel, Lan("lan1", 3)};
        const BroadcastReport report = Broadcast(system);
        EXPECT_EQ(system.sent, c.sent) << c.what;
        EXPECT_EQ(report.taken, c.taken) << c.what;
        std::string told;
        if (report.taken) {
            for (const Refusal& r : report.refused)
                told += (told.empty() ? "" : "; ") + ("on " + r.link + ": " + r.why);
        } else {
            told = FailureReason(report);
        }
        EXPECT_EQ(told, c.told) << c.what;
    }
}

// The route's question fails (its reply cut, malformed or late): the route
// is as unknown, so the one routed send; the failure is told beside it.
TEST(NetworkLinks, AFailedRouteQuestionIsAnUnknownRouteAndIsTold) {
    FakeSystem system;
    system.routeFails = "RTM_GETLINK: no answer within 2 s";
    system.links = {Lan("lan0", 2)};
    BroadcastReport report = Broadcast(system);
    EXPECT_EQ(system.sent, (std::vector<std::string>{"routed"}));
    EXPECT_TRUE(report.taken);
    EXPECT_EQ(report.routeUnknown, "RTM_GETLINK: no answer within 2 s");

    system.sent.clear();
    system.routed = kNoRoute;  // no route after all: every LAN, as ever
    report = Broadcast(system);
    EXPECT_EQ(system.sent, (std::vector<std::string>{"routed", "lan0"}));
    system.onLink = {{"lan0", kRefused}};
    report = Broadcast(system);
    EXPECT_FALSE(report.taken);
    EXPECT_EQ(FailureReason(report),
              "sendto: Network is unreachable; on lan0: sendmsg: Operation not permitted; "
              "RTM_GETLINK: no answer within 2 s");
}

TEST(NetworkLinks, NoLanLinkAndNoListAreSaid) {
    FakeSystem none;
    none.routed = kNoRoute;
    none.links = {kLoopback, kTunnel};
    const BroadcastReport noLan = Broadcast(none);
    EXPECT_FALSE(noLan.taken);
    EXPECT_EQ(FailureReason(noLan), "sendto: Network is unreachable, and no link carries a broadcast");

    FakeSystem noList;
    noList.routed = kNoRoute;
    noList.listFails = true;
    EXPECT_THROW(Broadcast(noList), std::runtime_error);

    // Once the tunnel took it, a list that cannot be had only costs copies.
    FakeSystem tunnel;
    tunnel.route = kTunnel;
    tunnel.listFails = true;
    const BroadcastReport taken = Broadcast(tunnel);
    EXPECT_TRUE(taken.taken);
    ASSERT_EQ(taken.refused.size(), 1u);
    EXPECT_EQ(taken.refused[0].why, "RTM_GETLINK: Cannot allocate memory");
}

TEST(NetworkLinks, ListsEveryInterfaceOnce) {
    // Every machine has a loopback link; it is listed, and never chosen.
    const std::vector<NetworkLink> links = ListNetworkLinks();
    std::set<std::string> names;
    for (const NetworkLink& link : links) EXPECT_TRUE(names.insert(link.name).second) << link.name;
    bool loopback = false;
    for (const NetworkLink& link : links) loopback |= link.loopback && link.index != 0;
    EXPECT_TRUE(loopback);
    for (const NetworkLink& link : LanLinksForBroadcast(links)) EXPECT_FALSE(link.loopback) << link.name;
}

}  // namespace
}  // namespace vekkar
