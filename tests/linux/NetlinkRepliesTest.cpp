// SPDX-License-Identifier: MIT
// The kernel's replies read from canned bytes: every kind of link the
// rule names, whether or not this kernel can make it, and the replies
// that are cut, malformed, of another question or an error.
#include "linux/NetlinkReplies.h"

#include <gtest/gtest.h>
#include <linux/if_link.h>
#include <net/if.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/support/NetlinkMessages.h"

namespace vekkar {
namespace {

using namespace test_support;

constexpr unsigned kEthernet = IFF_UP | IFF_RUNNING | IFF_BROADCAST | IFF_MULTICAST;
constexpr unsigned kTunnelFlags = IFF_UP | IFF_RUNNING | IFF_POINTOPOINT | IFF_NOARP;

Bytes LinkInfo(const std::string& kind, const Bytes& data = {}) {
    Bytes info = Attribute(IFLA_INFO_KIND, Text(kind));
    if (!data.empty()) info = Concat({info, Attribute(IFLA_INFO_DATA, data)});
    return Attribute(IFLA_LINKINFO, info);
}

// A link message as the kernel sends it: its name, its kind where it has
// one, and the extra attributes given.
Bytes Link(int index, const std::string& name, unsigned flags, const std::string& kind, const Bytes& extra = {}) {
    Bytes attributes = Attribute(IFLA_IFNAME, Text(name));
    if (!kind.empty()) attributes = Concat({attributes, LinkInfo(kind)});
    return LinkMessage(1, index, flags, Concat({attributes, extra}));
}

KernelLink Parse(const Bytes& message) {
    const auto parsed = LinkFromMessage(*reinterpret_cast<const nlmsghdr*>(message.data()));
    EXPECT_TRUE(parsed.has_value());
    return parsed.value_or(KernelLink{});
}

TEST(NetlinkReplies, EachKindOfLinkAsTheRuleSeesIt) {
    struct Case {
        const char* kind;
        unsigned flags;
        Bytes extra;
        bool lan, tunnel, aggregate;
        unsigned sameLanAs;
    };
    const Bytes onLink2 = Attribute(IFLA_LINK, U32(2));
    const Bytes elsewhere = Concat({onLink2, Attribute(IFLA_LINK_NETNSID, U32(0))});
    const Case cases[] = {
        {"", kEthernet, {}, true, false, false, 0},  // a plain card (Ethernet, Wi-Fi)
        {"bridge", kEthernet, {}, true, false, true, 0},
        {"bond", kEthernet | IFF_MASTER, {}, true, false, true, 0},
        {"team", kEthernet, {}, true, false, true, 0},
        {"hsr", kEthernet, {}, true, false, true, 0},
        {"tun", kEthernet, {}, false, true, false, 0},     // a tap: OpenVPN's "dev tap"
        {"tun", kTunnelFlags, {}, false, true, false, 0},  // a tun: point-to-point as well
        {"vxlan", kEthernet, {}, false, true, false, 0},
        {"geneve", kEthernet, {}, false, true, false, 0},
        {"gretap", kEthernet, onLink2, false, true, false, 0},
        {"ip6gretap", kEthernet, {}, false, true, false, 0},
        {"erspan", kEthernet, {}, false, true, false, 0},
        {"ip6erspan", kEthernet, {}, false, true, false, 0},
        {"macvlan", kEthernet, onLink2, true, false, false, 2},
        {"macvtap", kEthernet, onLink2, true, false, false, 2},
        {"ipvlan", kEthernet, onLink2, true, false, false, 2},
        {"ipvtap", kEthernet, onLink2, true, false, false, 2},
        {"macsec", kEthernet, onLink2, true, false, false, 2},
        {"macvlan", kEthernet, elsewhere, true, false, false, 0},  // on a link of another namespace
        {"vlan", kEthernet, onLink2, true, false, false, 0},       // a LAN of its own
        {"veth", kEthernet, onLink2, true, false, false, 0},       // its IFLA_LINK is its peer
        {"vrf", IFF_UP | IFF_RUNNING | IFF_MASTER | IFF_NOARP, {}, false, false, false, 0},
        {"wireguard", kTunnelFlags, {}, false, false, false, 0},
        {"ipip", kTunnelFlags, onLink2, false, false, false, 0},
        {"ifb", IFF_UP | IFF_RUNNING | IFF_BROADCAST | IFF_NOARP, {}, false, false, false, 0},
        {"dummy", IFF_UP | IFF_RUNNING | IFF_BROADCAST | IFF_NOARP, {}, false, false, false, 0},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.kind) + (c.flags == kTunnelFlags ? " (point-to-point)" : "");
        const KernelLink parsed = Parse(Link(7, "link7", c.flags, c.kind, c.extra));
        EXPECT_EQ(parsed.kind, c.kind);
        EXPECT_EQ(parsed.link.name, "link7") << what;
        EXPECT_EQ(parsed.link.index, 7u) << what;
        EXPECT_EQ(IsLanLink(parsed.link), c.lan) << what;
        EXPECT_EQ(parsed.link.tunnel, c.tunnel) << what;
        EXPECT_EQ(parsed.link.aggregate, c.aggregate) << what;
        EXPECT_EQ(parsed.link.sameLanAs, c.sameLanAs) << what;
    }
    const KernelLink loopback = Parse(Link(1, "lo", IFF_UP | IFF_RUNNING | IFF_LOOPBACK, ""));
    EXPECT_TRUE(loopback.link.loopback);
    EXPECT_FALSE(IsLanLink(loopback.link));
    const KernelLink pulled = Parse(Link(2, "lan0", IFF_UP | IFF_BROADCAST, ""));
    EXPECT_FALSE(pulled.link.carrier);
    const KernelLink port = Parse(Link(3, "lan1", kEthernet, "", Attribute(IFLA_MASTER, U32(9))));
    EXPECT_EQ(port.link.master, 9u);
}

// A whole dump, each link through the reader and the rule: one copy per
// LAN, whatever stands on it or gathers it.
TEST(NetlinkReplies, ADumpThroughTheRule) {
    const Bytes ringData = Concat({Attribute(IFLA_HSR_SLAVE1, U32(4)), Attribute(IFLA_HSR_SLAVE2, U32(5))});
    const Bytes dump = Concat({
        Link(1, "lo", IFF_UP | IFF_RUNNING | IFF_LOOPBACK, ""),
        Link(2, "eth0", kEthernet, ""),
        Link(3, "ms0", kEthernet, "macsec", Attribute(IFLA_LINK, U32(2))),
        // An HSR ring and its two ports, which carry no master of their own.
        Link(4, "ring0a", kEthernet, ""),
        Link(5, "ring0b", kEthernet, ""),
        LinkMessage(1, 6, kEthernet, Concat({Attribute(IFLA_IFNAME, Text("hsr0")), LinkInfo("hsr", ringData)})),
        // A VRF and its port: the port is a LAN, the VRF none.
        Link(7, "vrf0", IFF_UP | IFF_RUNNING | IFF_MASTER | IFF_NOARP, "vrf"),
        Link(8, "eth1", kEthernet, "", Attribute(IFLA_MASTER, U32(7))),
        // A bond in a bridge: the bridge alone.
        Link(9, "br0", kEthernet, "bridge"),
        Link(10, "bond0", kEthernet, "bond", Attribute(IFLA_MASTER, U32(9))),
        Link(11, "eth2", kEthernet, "", Attribute(IFLA_MASTER, U32(10))),
        Link(12, "gt0", kEthernet, "geneve"),
        DoneMessage(1),
    });
    std::vector<KernelLink> links;
    const ReplyRead read = ReadReplyDatagram(dump, 1, true, [&](const nlmsghdr& m) {
        auto link = LinkFromMessage(m);
        if (link) links.push_back(*link);
        return link.has_value();
    });
    EXPECT_EQ(read.kind, ReplyRead::Kind::Done);
    EXPECT_EQ(read.error, 0);
    const std::vector<NetworkLink> all = LinksOfDump(links);
    ASSERT_EQ(all.size(), 12u);
    EXPECT_EQ(all[3].master, 6u);
    EXPECT_EQ(all[4].master, 6u);
    std::vector<std::string> chosen;
    for (const NetworkLink& link : LanLinksForBroadcast(all)) chosen.push_back(link.name);
    EXPECT_EQ(chosen, (std::vector<std::string>{"eth0", "hsr0", "eth1", "br0"}));
    // The routed datagram through the VRF's port, the ring, a port of it,
    // or the macsec link: the copy of that LAN.
    const std::vector<NetworkLink> lans = LanLinksForBroadcast(all);
    EXPECT_EQ(LanCopyReachedThrough(all, lans, all[7]), 8u);
    EXPECT_EQ(LanCopyReachedThrough(all, lans, all[5]), 6u);
    EXPECT_EQ(LanCopyReachedThrough(all, lans, all[3]), 6u);
    EXPECT_EQ(LanCopyReachedThrough(all, lans, all[2]), 2u);
    EXPECT_EQ(LanCopyReachedThrough(all, lans, all[11]), 0u);
}

TEST(NetlinkReplies, DatagramsOfAnAnswer) {
    struct Case {
        const char* what;
        Bytes datagram;
        bool dump;
        ReplyRead::Kind kind;
        int error;
        int handed;  // messages given to the reader
    };
    const Bytes link = Link(2, "eth0", kEthernet, "");
    const Bytes earlier = LinkMessage(0, 3, kEthernet, Attribute(IFLA_IFNAME, Text("old0")));
    Bytes cut = Concat({link, Link(3, "eth1", kEthernet, "")});
    cut.resize(cut.size() - 8);
    Bytes shortError = Message(NLMSG_ERROR, 1, U32(0));
    const Bytes shortLink = Message(RTM_NEWLINK, 1, U32(0));
    const Case cases[] = {
        {"a dump whole in one datagram", Concat({link, link, DoneMessage(1)}), true, ReplyRead::Kind::Done, 0, 2},
        {"a dump that goes on", Concat({link, link}), true, ReplyRead::Kind::More, 0, 2},
        {"a dump's acknowledgement is no end", Concat({ErrorMessage(1, 0), link}), true, ReplyRead::Kind::More, 0, 1},
        {"an earlier question's answers are passed over", Concat({earlier, DoneMessage(0)}), true,
         ReplyRead::Kind::More, 0, 0},
        {"an error answer", ErrorMessage(1, ENOMEM), true, ReplyRead::Kind::Done, ENOMEM, 0},
        {"a question's one answer", Concat({link, link}), false, ReplyRead::Kind::Done, 0, 1},
        {"a question's error answer", ErrorMessage(1, ENODEV), false, ReplyRead::Kind::Done, ENODEV, 0},
        {"an earlier error is passed over", Concat({ErrorMessage(0, ENODEV), link}), false, ReplyRead::Kind::Done, 0,
         1},
        {"a message cut short", cut, true, ReplyRead::Kind::Cut, 0, 1},
        {"bytes that make no message", Concat({link, Bytes(3)}), true, ReplyRead::Kind::Cut, 0, 1},
        {"an error too short for its header", shortError, true, ReplyRead::Kind::Cut, 0, 0},
        {"a link too short for its header", shortLink, true, ReplyRead::Kind::Cut, 0, 1},
        {"nothing", {}, true, ReplyRead::Kind::More, 0, 0},
    };
    for (const Case& c : cases) {
        int handed = 0;
        const ReplyRead read = ReadReplyDatagram(c.datagram, 1, c.dump, [&](const nlmsghdr& m) {
            ++handed;
            return LinkFromMessage(m).has_value();
        });
        EXPECT_EQ(read.kind, c.kind) << c.what;
        EXPECT_EQ(read.error, c.error) << c.what;
        EXPECT_EQ(handed, c.handed) << c.what;
    }
}

TEST(NetlinkReplies, TheRoutesLinkAndItsErrors) {
    const auto route = [](const Bytes& m) {
        return RouteLinkFromMessage(*reinterpret_cast<const nlmsghdr*>(m.data()));
    };
    EXPECT_EQ(route(RouteMessage(1, Concat({Attribute(RTA_TABLE, U32(254)), Attribute(RTA_OIF, U32(5))}))), 5u);
    EXPECT_EQ(route(RouteMessage(1, Attribute(RTA_TABLE, U32(254)))), 0u);  // no link named
    EXPECT_FALSE(route(Message(RTM_NEWROUTE, 1, U32(0))).has_value());
    EXPECT_FALSE(route(Link(2, "eth0", kEthernet, "")).has_value());

    EXPECT_EQ(RouteErrorReason(ENETUNREACH), "");  // no route: the send says so
    EXPECT_EQ(RouteErrorReason(EINVAL), "the broadcast's route is a blackhole (RTM_GETROUTE: Invalid argument)");
    EXPECT_EQ(RouteErrorReason(EHOSTUNREACH), "the broadcast's route is unreachable (RTM_GETROUTE: No route to host)");
    EXPECT_EQ(RouteErrorReason(EACCES), "the broadcast's route is prohibited (RTM_GETROUTE: Permission denied)");
    EXPECT_EQ(RouteErrorReason(ENOBUFS), "RTM_GETROUTE: No buffer space available");
}

}  // namespace
}  // namespace vekkar
