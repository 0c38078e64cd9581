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

// Builds a link that passes every check the tables make: up, carrier and broadcast all set, every
// other flag left at its default. The cases then clear or set one flag at a time, so each case
// isolates a single reason a link is dropped.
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

// A point-to-point, NOARP link with no broadcast. It serves as the link list's tunnel and as a
// route that reaches no LAN, so it must never be chosen itself.
const NetworkLink kTunnel = With(Lan("tun0", 9), [](NetworkLink& l) {
    l.broadcast = false;
    l.pointToPoint = l.noArp = true;
});
// Index 1 and loopback with broadcast off. The "lo-odd" case shows the loopback flag alone is
// enough to exclude a link.
const NetworkLink kLoopback = With(Lan("lo", 1), [](NetworkLink& l) {
    l.broadcast = false;
    l.loopback = true;
});

// Reduces the chosen links to their names in the order given, so the comparison checks both which
// links were chosen and their order.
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
    // The bridge has index 20. The bond has index 21 and is itself enslaved to 20, so a port whose
    // master is 21 reaches br0 in two steps; the chain case expects only the top of it.
    const NetworkLink bridge = With(Lan("br0", 20), [](NetworkLink& l) { l.aggregate = true; });
    const NetworkLink bond = With(Lan("bond0", 21), [](NetworkLink& l) {
        l.aggregate = true;
        l.master = 20;
    });
    // Expected results read as rules. A port gives way to its master only while that master is
    // chosen (a down bridge leaves its port). A bridge with no port is dropped. A macvlan gives
    // way to the link named by sameLanAs, unless that link is not listed. A cycle of masters
    // (2→3→2) yields nothing rather than looping.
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
                   // Tunnel-flagged, but enslaved to br0. The bridge is still chosen, so a tunnel
                   // port does not disqualify its master.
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
        {"a card without IPv4 (given to a virtual switch): none",
         {With(Lan("eth0", 2), [](NetworkLink& l) { l.noIpv4 = true; }), Lan("vEthernet", 3)},
         {"vEthernet"}},
        {"nothing", {}, {}},
    };
    // Each case's `what` is attached to a failure message, so a broken row names itself.
    for (const Case& c : cases) EXPECT_EQ(Names(LanLinksForBroadcast(c.links)), c.chosen) << c.what;
}

// A system that answers from a table and records what was sent where.
class FakeSystem final : public BroadcastSystem {
public:
    // nullopt stands for a route whose link the system does not name. The tables expect every LAN
    // to get a copy then.
    std::optional<NetworkLink> route;
    std::vector<NetworkLink> links;
    // Left default-constructed, this is the answer the tables treat as the system taking the
    // datagram.
    SendAnswer routed;
    std::map<std::string, SendAnswer> onLink;  // a link not named takes it
    // When set, Links throws instead of answering. Broadcast must turn that into a reason, not an
    // escape.
    bool listFails = false;
    std::vector<std::string> sent;  // "routed", then each link's name

    std::string routeFails;  // the route's question throws this
    // An empty `routeFails` means no failure, so only a non-empty message can make the question
    // throw.
    std::optional<NetworkLink> RouteLink() override {
        if (!routeFails.empty()) throw std::runtime_error(routeFails);
        return route;
    }
    std::vector<NetworkLink> Links() override {
        // The exact text is compared in the expected failure reasons, so it must not change on its
        // own.
        if (listFails) throw std::runtime_error("RTM_GETLINK: Cannot allocate memory");
        return links;
    }
    SendAnswer SendRouted() override {
        // Recorded before answering, so refused sends still appear in `sent` in call order.
        sent.push_back("routed");
        return routed;
    }
    SendAnswer SendOnLink(const NetworkLink& link) override {
        sent.push_back(link.name);
        // The answer is looked up by the link's name, which is why the `onLink` maps are keyed by
        // "lan0" and "lan1".
        const auto answer = onLink.find(link.name);
        return answer == onLink.end() ? SendAnswer{} : answer->second;
    }
};

// Its text opens several expected reasons. NoRoute differs from Refused in that the tables still
// expect every LAN to be tried after it.
const SendAnswer kNoRoute{SendAnswer::Kind::NoRoute, "sendto: Network is unreachable"};
const SendAnswer kRefused{SendAnswer::Kind::Refused, "sendmsg: Operation not permitted"};

TEST(NetworkLinks, EveryLanHearsOneCopyAndWhatIsToldOfIt) {
    struct Case {
        const char* what;
        std::optional<NetworkLink> route;
        SendAnswer routed;
        std::map<std::string, SendAnswer> onLink;
        std::vector<std::string> sent;
        bool taken;
        std::string told;  // the refusals where taken, the failure's reason otherwise
    };
    // Shares lan0's index 2, so the substitution in the loop below also puts this carrier-less
    // lan0 in the link list.
    const NetworkLink pulled = With(Lan("lan0", 2), [](NetworkLink& l) { l.carrier = false; });
    const NetworkLink noArp = With(Lan("lan0", 2), [](NetworkLink& l) { l.noArp = true; });
    const SendAnswer tooLong{SendAnswer::Kind::Refused, "sendto: Message too long"};
    // Read together: a Refused routed send with no named route stops at "routed" and reports
    // failure. A Refused send whose route is a named link or tunnel still goes on to the LANs and
    // is told as a refusal. A route through a LAN skips that LAN's own copy.
    const Case cases[] = {
        {"a route through a LAN: the routed send is its copy, the other LAN gets one",
         Lan("lan0", 2),
         {},
         {},
         {"routed", "lan1"},
         true,
         ""},
        {"a route through the second LAN", Lan("lan1", 3), {}, {}, {"routed", "lan0"}, true, ""},
        {"a route through loopback: every LAN besides", kLoopback, {}, {}, {"routed", "lan0", "lan1"}, true, ""},
        {"a route the system does not name: every LAN besides",
         std::nullopt,
         {},
         {},
         {"routed", "lan0", "lan1"},
         true,
         ""},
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
        {"a pulled cable holds the route and the other LAN refuses: nothing usable",
         pulled,
         {},
         {{"lan1", kRefused}},
         {"routed", "lan1"},
         false,
         "sendto: taken by lan0, which has no carrier; on lan1: sendmsg: Operation not permitted"},
        {"a NOARP link holds the route and the other LAN refuses: named",
         noArp,
         {},
         {{"lan1", kRefused}},
         {"routed", "lan1"},
         false,
         "sendto: taken by lan0, which has no link-layer addresses (NOARP); on lan1: sendmsg: Operation not "
         "permitted"},
        {"the route's LAN refuses a datagram too long for it: the other LAN still gets its copy",
         Lan("lan0", 2),
         tooLong,
         {},
         {"routed", "lan1"},
         true,
         "on lan0: sendto: Message too long"},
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
    // A fresh FakeSystem per case, so `sent` and the answers never carry over between rows.
    for (const Case& c : cases) {
        FakeSystem system;
        system.route = c.route;
        system.routed = c.routed;
        system.onLink = c.onLink;
        // Only lan0 (2) and lan1 (3) qualify as LANs here. Loopback and tun0 are in the list to
        // prove they are passed over.
        system.links = {kLoopback, Lan("lan0", 2), kTunnel, Lan("lan1", 3)};
        // Keeps the route's link and the listed lan0 consistent. With `pulled`, the list's lan0
        // has no carrier either, so only lan1 is chosen; with plain Lan("lan0", 2) nothing
        // changes.
        if (c.route && c.route->index == 2) system.links[1] = *c.route;
        const BroadcastReport report = Broadcast(system);
        EXPECT_EQ(system.sent, c.sent) << c.what;
        EXPECT_EQ(report.taken, c.taken) << c.what;
        std::string told;
        // When the datagram was taken, `told` joins the refusals as "on link: why" with "; ".
        // Otherwise the single FailureReason string is compared.
        if (report.taken) {
            for (const Refusal& r : report.refused)
                told += (told.empty() ? "" : "; ") + ("on " + r.link + ": " + r.why);
        } else {
            told = FailureReason(report);
        }
        EXPECT_EQ(told, c.told) << c.what;
    }
}

// The routed datagram counts as the copy of the LAN it reaches, through a
// bridge, a bond in it, or the link a macvlan stands on: no LAN hears two.
TEST(NetworkLinks, TheRoutedSendIsTheCopyOfTheLanItReaches) {
    // Two LANs: br0 with its port eth0, and eth1 with mv0 standing on it. A route through either
    // member of a LAN must cover that whole LAN.
    const NetworkLink bridge = With(Lan("br0", 20), [](NetworkLink& l) { l.aggregate = true; });
    const NetworkLink port = With(Lan("eth0", 2), [](NetworkLink& l) { l.master = 20; });
    const NetworkLink macvlan = With(Lan("mv0", 4), [](NetworkLink& l) { l.sameLanAs = 3; });
    struct Case {
        const char* what;
        NetworkLink route;
        std::vector<std::string> sent;
    };
    // Example: a route through port eth0 reaches br0's LAN, so only eth1 gets its own copy. A
    // route through mv0 covers eth1, so only br0 gets one.
    const Case cases[] = {
        {"through the bridge", bridge, {"routed", "eth1"}},
        {"through the bridge's port", port, {"routed", "eth1"}},
        {"through a macvlan on the other card", macvlan, {"routed", "br0"}},
        {"through the card the macvlan stands on", Lan("eth1", 3), {"routed", "br0"}},
    };
    for (const Case& c : cases) {
        FakeSystem system;
        system.route = c.route;
        system.links = {port, bridge, Lan("eth1", 3), macvlan};
        Broadcast(system);
        EXPECT_EQ(system.sent, c.sent) << c.what;
    }
}

// The route's question fails (its answer an error, cut, malformed or
// late): the route is unknown, so every LAN gets a copy beside the routed
// send, and the failure is told.
TEST(NetworkLinks, AFailedRouteQuestionIsAnUnknownRouteAndIsTold) {
    // The route question throws, so the route counts as unknown. Its message is kept in
    // `routeUnknown` even though the send succeeds.
    FakeSystem system;
    system.routeFails = "RTM_GETLINK: no answer within 2 s";
    system.links = {Lan("lan0", 2)};
    BroadcastReport report = Broadcast(system);
    EXPECT_EQ(system.sent, (std::vector<std::string>{"routed", "lan0"}));
    EXPECT_TRUE(report.taken);
    EXPECT_EQ(report.routeUnknown, "RTM_GETLINK: no answer within 2 s");

    // The same system is reused, so the record of the first call is cleared before the next one.
    system.sent.clear();
    system.routed = kNoRoute;  // no route after all: every LAN, as ever
    report = Broadcast(system);
    EXPECT_EQ(system.sent, (std::vector<std::string>{"routed", "lan0"}));
    // With no route and lan0 refusing, nothing was taken. The reason lists the routed send, then
    // the link's refusal, then the route question's failure last.
    system.onLink = {{"lan0", kRefused}};
    report = Broadcast(system);
    EXPECT_FALSE(report.taken);
    EXPECT_EQ(FailureReason(report),
              "sendto: Network is unreachable; on lan0: sendmsg: Operation not permitted; "
              "RTM_GETLINK: no answer within 2 s");

    // A kill switch: the route's question and the send both refused.
    FakeSystem blackhole;
    // The route question fails and the routed send is refused. As with an unnamed route that
    // refuses, no LAN is tried.
    blackhole.routeFails = "the broadcast's route is a blackhole (RTM_GETROUTE: Invalid argument)";
    blackhole.routed = {SendAnswer::Kind::Refused, "sendto: Invalid argument"};
    blackhole.links = {Lan("lan0", 2)};
    report = Broadcast(blackhole);
    EXPECT_EQ(blackhole.sent, (std::vector<std::string>{"routed"}));
    EXPECT_EQ(FailureReason(report),
              "sendto: Invalid argument; the broadcast's route is a blackhole (RTM_GETROUTE: Invalid argument)");
}

TEST(NetworkLinks, NoLanLinkAndNoListAreSaid) {
    FakeSystem none;
    none.routed = kNoRoute;
    // Neither loopback nor the tunnel qualifies. The no-route reason gets ", and no link carries a
    // broadcast" appended rather than a "; " list.
    none.links = {kLoopback, kTunnel};
    const BroadcastReport noLan = Broadcast(none);
    EXPECT_FALSE(noLan.taken);
    EXPECT_EQ(FailureReason(noLan), "sendto: Network is unreachable, and no link carries a broadcast");

    // A pulled cable and no other LAN: nothing can leave, and that is said.
    FakeSystem pulled;
    // The routed send is taken (default answer) but lands on a link without carrier. That does not
    // count as delivered once no other LAN exists.
    pulled.route = With(Lan("lan0", 2), [](NetworkLink& l) { l.carrier = false; });
    // The list holds only loopback and the dead lan0, hence the wording "no other link".
    pulled.links = {kLoopback, *pulled.route};
    const BroadcastReport cable = Broadcast(pulled);
    EXPECT_FALSE(cable.taken);
    EXPECT_EQ(FailureReason(cable),
              "sendto: taken by lan0, which has no carrier, and no other link carries a broadcast");

    // Every reason is kept: the refused send, the list, the route's question.
    FakeSystem noList;
    // Reasons appear in a fixed order: the routed refusal, the list's failure, then the route
    // question's failure.
    noList.routed = kNoRoute;
    noList.listFails = true;
    noList.routeFails = "RTM_GETROUTE: no answer within 2 s";
    const BroadcastReport unlisted = Broadcast(noList);
    EXPECT_FALSE(unlisted.taken);
    EXPECT_EQ(
        FailureReason(unlisted),
        "sendto: Network is unreachable; RTM_GETLINK: Cannot allocate memory; RTM_GETROUTE: no answer within 2 s");

    // Once the tunnel took it, a list that cannot be had only costs copies.
    FakeSystem tunnel;
    // The tunnel route takes the routed send. A failing list is then reported as the single
    // refusal, and `taken` stays true.
    tunnel.route = kTunnel;
    tunnel.listFails = true;
    const BroadcastReport taken = Broadcast(tunnel);
    EXPECT_TRUE(taken.taken);
    ASSERT_EQ(taken.refused.size(), 1u);
    EXPECT_EQ(taken.refused[0].why, "RTM_GETLINK: Cannot allocate memory");
}

// Runs against the machine's real link list rather than the fake.
TEST(NetworkLinks, ListsEveryInterfaceOnce) {
    // Every machine has a loopback link; it is listed, and never chosen.
    const std::vector<NetworkLink> links = ListNetworkLinks();
    std::set<std::string> names;
    // insert().second is false for a name already seen, and the message names the duplicate.
    for (const NetworkLink& link : links) EXPECT_TRUE(names.insert(link.name).second) << link.name;
    bool loopback = false;
    // An index of zero would not count, matching the "noindex" rule that such links are never
    // chosen.
    for (const NetworkLink& link : links) loopback |= link.loopback && link.index != 0;
    EXPECT_TRUE(loopback);
    // Whatever the real machine lists, no loopback link may survive the choice.
    for (const NetworkLink& link : LanLinksForBroadcast(links)) EXPECT_FALSE(link.loopback) << link.name;
}

}  // namespace
}  // namespace vekkar
