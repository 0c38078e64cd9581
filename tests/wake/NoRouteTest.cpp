// SPDX-License-Identifier: MIT
// Wake-ups on networks where the system's route for the broadcast does not
// reach a LAN (none at all, a VPN's tunnel, a discard device, a pulled
// cable), and on links that take no copy: virtual Ethernet pairs stand in
// for the LANs, each far end in a namespace of its own with a listener on
// the wake port; a tun device held open stands in for the VPN.

#include <gtest/gtest.h>
#include <net/if.h>
#include <sys/socket.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/GoldenFrame.h"
#include "tests/support/PrivateNetwork.h"
#include "tests/support/SocketCalls.h"
#include "tests/support/StreamCapture.h"
#include "tests/support/TunnelClient.h"
#include "tests/support/VirtualLan.h"
#include "wake/FailureLine.h"
#include "wake/SendWakeFrame.h"
#include "wake/WakeFrame.h"

namespace vekkar {
namespace {

using namespace std::chrono_literals;
using test_support::LinkSpec;
using test_support::PrivateNetwork;
using test_support::RecordedSocketCalls;
using test_support::StreamCapture;
using test_support::TunnelClient;
using test_support::VirtualLan;
using test_support::WithRoute;

const std::string kMac(test_support::kGoldenMac);

#define VEKKAR_REQUIRE_LAN(lan) VEKKAR_REQUIRE_NAMESPACE((lan).Ok(), "no virtual LAN: " + (lan).Why())

// Sends and gives what standard output then holds.
std::string Wake(WakeOutcome expected) {
    RecordedSocketCalls().Reset();
    StreamCapture out;
    std::string shown;  // the reason, as a window would show it
    EXPECT_EQ(SendWakeFrame(kMac, shown), expected);
    return out.Finish();
}

void ExpectOneFrameEach(VirtualLan& lan, std::size_t links) {
    for (std::size_t i = 0; i < links; ++i) {
        const auto received = lan.Received(i, 2000ms);
        ASSERT_EQ(received.size(), 1u) << "link " << i;
        EXPECT_EQ(received[0].payload, test_support::GoldenFrameBytes()) << "link " << i;
        EXPECT_EQ(received[0].destination, "255.255.255.255") << "link " << i;
    }
}

TEST(NoRoute, EveryLinkGetsOneDatagram) {
    PrivateNetwork net(WithRoute::No);
    VEKKAR_REQUIRE_PRIVATE_NETWORK(net);
    VirtualLan lan(kWakePort,
                   {{"lan0", "192.0.2.1/24", "192.0.2.2/24"}, {"lan1", "198.51.100.1/24", "198.51.100.2/24"}});
    VEKKAR_REQUIRE_LAN(lan);

    EXPECT_EQ(Wake(WakeOutcome::Sent), "");
    ExpectOneFrameEach(lan, 2);

    const auto& calls = RecordedSocketCalls();
    ASSERT_EQ(calls.sockets.size(), 1u);
    ASSERT_EQ(calls.sends.size(), 3u);  // the refused sendto, then one sendmsg per link
    EXPECT_EQ(calls.sends[0].link, 0u);
    EXPECT_EQ(calls.sends[1].link, if_nametoindex("lan0"));
    EXPECT_EQ(calls.sends[2].link, if_nametoindex("lan1"));
    for (const auto& send : calls.sends) {
        EXPECT_EQ(send.fd, calls.sockets[0].fd);  // all on the one socket
        EXPECT_EQ(send.length, kWakeFrameSize);
        EXPECT_TRUE(send.broadcastSetBefore);
    }
    EXPECT_EQ(calls.binds, 0);
    EXPECT_TRUE(calls.AllClosed());
}

TEST(NoRoute, LinksWithoutAnyIpv4AddressStillGetOne) {
    PrivateNetwork net(WithRoute::No);
    VEKKAR_REQUIRE_PRIVATE_NETWORK(net);
    VirtualLan lan(kWakePort, {{"lan0"}, {"lan1"}});
    VEKKAR_REQUIRE_LAN(lan);

    EXPECT_EQ(Wake(WakeOutcome::Sent), "");
    ExpectOneFrameEach(lan, 2);
    EXPECT_TRUE(RecordedSocketCalls().AllClosed());
}

// Two LANs, the default route through one: the routed datagram is that
// LAN's copy, and the other LAN gets one of its own, whichever the route
// takes.
TEST(NoRoute, TwoLansWithARouteThroughOneEachHearOne) {
    for (const std::size_t routed : {0u, 1u}) {
        SCOPED_TRACE("the route through lan" + std::to_string(routed));
        PrivateNetwork net(WithRoute::No);
        VEKKAR_REQUIRE_PRIVATE_NETWORK(net);
        VirtualLan lan(kWakePort,
                       {{"lan0", "192.0.2.1/24", "192.0.2.2/24"}, {"lan1", "198.51.100.1/24", "198.51.100.2/24"}});
        VEKKAR_REQUIRE_LAN(lan);
        const std::string gateway = routed == 0 ? "192.0.2.2" : "198.51.100.2";
        std::string why;
        ASSERT_TRUE(VirtualLan::Ip({"route", "add", "default", "via", gateway}, why)) << why;

        StreamCapture diagnostics(STDERR_FILENO);
        EXPECT_EQ(Wake(WakeOutcome::Sent), "");
        EXPECT_EQ(diagnostics.Finish(), "");
        const auto& calls = RecordedSocketCalls();
        ASSERT_EQ(calls.sends.size(), 2u);
        EXPECT_EQ(calls.sends[0].link, 0u);  // the plain sendto
        EXPECT_EQ(calls.sends[1].link, if_nametoindex(routed == 0 ? "lan1" : "lan0"));
        EXPECT_TRUE(calls.AllClosed());
        ExpectOneFrameEach(lan, 2);
    }
}

TEST(NoRoute, NoLinkThatIsUpIsTheFailureItWas) {
    PrivateNetwork net(WithRoute::No);
    VEKKAR_REQUIRE_PRIVATE_NETWORK(net);
    VirtualLan lan(kWakePort, {{"lan0", "192.0.2.1/24", "192.0.2.2/24", false}, {"lan1", "", "", false}});
    VEKKAR_REQUIRE_LAN(lan);

    EXPECT_EQ(Wake(WakeOutcome::Failed), kFailureLine);
    EXPECT_EQ(RecordedSocketCalls().sends.size(), 1u);  // the links down are never tried
    EXPECT_TRUE(RecordedSocketCalls().AllClosed());
    EXPECT_TRUE(lan.Received(0, 300ms).empty());
    EXPECT_TRUE(lan.Received(1, 100ms).empty());
}

TEST(NoRoute, OnlyLoopbackIsTheFailureItWas) {
    PrivateNetwork net(WithRoute::No);
    VEKKAR_REQUIRE_PRIVATE_NETWORK(net);
    StreamCapture reason(STDERR_FILENO);
    EXPECT_EQ(Wake(WakeOutcome::Failed), kFailureLine);
    EXPECT_EQ(reason.Finish(),
              "vekkar: wake-up failed: sendto: Network is unreachable, and no link carries a broadcast\n");
    EXPECT_EQ(RecordedSocketCalls().sockets.size(), 1u);
    EXPECT_TRUE(RecordedSocketCalls().AllClosed());
}

// A link that takes too little of the datagram is no send; where the list
// of links cannot be had, the reason says so beside the refused broadcast
// that sent us looking. Either way nothing reaches the LAN.
TEST(NoRoute, AFailureOnTheWayToTheLinksIsNamed) {
    PrivateNetwork net(WithRoute::No);
    VEKKAR_REQUIRE_PRIVATE_NETWORK(net);
    VirtualLan lan(kWakePort, {{"lan0", "192.0.2.1/24", "192.0.2.2/24"}});
    VEKKAR_REQUIRE_LAN(lan);
    // Both clang-format 14 and 19 lay out a pointer to member the same way
    // only in an alias.
    using Fault = bool test_support::SocketCalls::*;
    const struct {
        Fault fault;
        const char* reason;
    } cases[] = {
        {&test_support::SocketCalls::shortSendmsg,
         "vekkar: wake-up failed: sendto: Network is unreachable; on lan0: sendmsg: Message too long\n"},
        {&test_support::SocketCalls::failLinkList,
         "vekkar: wake-up failed: sendto: Network is unreachable; RTM_GETLINK: Cannot allocate memory\n"},
    };
    for (const auto& c : cases) {
        RecordedSocketCalls().Reset();
        RecordedSocketCalls().*c.fault = true;
        StreamCapture out;
        StreamCapture reason(STDERR_FILENO);
        std::string shown;  // the reason, as a window would show it
        EXPECT_EQ(SendWakeFrame(kMac, shown), WakeOutcome::Failed) << c.reason;
        RecordedSocketCalls().*c.fault = false;
        EXPECT_EQ(out.Finish(), kFailureLine);
        EXPECT_EQ(reason.Finish(), c.reason);
        EXPECT_EQ(shown + "\n", std::string(c.reason).substr(std::string("vekkar: wake-up failed: ").size()));
        EXPECT_TRUE(lan.Received(0, 300ms).empty()) << c.reason;
        EXPECT_TRUE(RecordedSocketCalls().AllClosed()) << c.reason;
    }
}

// Runs `ip` with each set of arguments; a failure names the command.
#define VEKKAR_IP(...)                                          \
    do {                                                        \
        std::string why;                                        \
        ASSERT_TRUE(VirtualLan::Ip({__VA_ARGS__}, why)) << why; \
    } while (false)

// Drops in the namespace's firewall every datagram that leaves `link`, so
// that its send is refused with EPERM.
#define VEKKAR_FIREWALL_DROPS(link)                                                                                  \
    do {                                                                                                             \
        std::string why;                                                                                             \
        VirtualLan::Nft({"add", "table", "inet", "vekkar"}, why);                                                    \
        VirtualLan::Nft({"add", "chain", "inet", "vekkar", "out", "{ type filter hook output priority 0; }"}, why);  \
        ASSERT_TRUE(VirtualLan::Nft({"add", "rule", "inet", "vekkar", "out", "oifname", link, "drop"}, why)) << why; \
    } while (false)

std::vector<unsigned> LinksSentOn() {
    std::vector<unsigned> links;
    for (const auto& send : RecordedSocketCalls().sends) links.push_back(send.link);
    return links;
}

// A full-tunnel VPN: the routed send goes into the tunnel, which the LAN
// never sees; the LAN gets its own copy. OpenVPN's redirect-gateway def1
// routes and wg-quick's policy rule both.
TEST(RouteElsewhere, AFullTunnelVpnStillWakesTheLan) {
    struct Shape {
        const char* what;
        std::vector<std::vector<std::string>> ipCommands;
    };
    const Shape shapes[] = {
        {"def1", {{"route", "add", "0.0.0.0/1", "dev", "tun0"}, {"route", "add", "128.0.0.0/1", "dev", "tun0"}}},
        {"policy rule",
         {{"route", "add", "default", "dev", "tun0", "table", "51820"},
          {"rule", "add", "not", "fwmark", "51820", "table", "51820"}}},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        PrivateNetwork net(WithRoute::No);
        VEKKAR_REQUIRE_PRIVATE_NETWORK(net);
        VirtualLan lan(kWakePort, {{"lan0", "192.0.2.1/24", "192.0.2.2/24"}});
        VEKKAR_REQUIRE_LAN(lan);
        TunnelClient vpn("tun0", "10.8.0.2/24");
        VEKKAR_REQUIRE_TUNNEL(vpn);
        for (const auto& command : shape.ipCommands) {
            std::string why;
            ASSERT_TRUE(VirtualLan::Ip(command, why)) << why;
        }

        EXPECT_EQ(Wake(WakeOutcome::Sent), "");
        EXPECT_EQ(LinksSentOn(), (std::vector<unsigned>{0, if_nametoindex("lan0")}));
        EXPECT_EQ(RecordedSocketCalls().sockets.size(), 1u);
        EXPECT_TRUE(RecordedSocketCalls().AllClosed());
        ExpectOneFrameEach(lan, 1);
        const auto relayed = vpn.Received(kWakePort, 1000ms);
        ASSERT_EQ(relayed.size(), 1u);  // the VPN still gets its copy to relay
        EXPECT_EQ(relayed[0], test_support::GoldenFrameBytes());
    }
}

TEST(RouteElsewhere, ATunnelAloneIsTheOneSend) {
    PrivateNetwork net(WithRoute::No);
    VEKKAR_REQUIRE_PRIVATE_NETWORK(net);
    TunnelClient vpn("tun0", "10.8.0.2/24");
    VEKKAR_REQUIRE_TUNNEL(vpn);
    VEKKAR_IP("route", "add", "default", "dev", "tun0");
    EXPECT_EQ(Wake(WakeOutcome::Sent), "");
    EXPECT_EQ(LinksSentOn(), (std::vector<unsigned>{0}));
    EXPECT_EQ(vpn.Received(kWakePort, 1000ms).size(), 1u);
}

// A default route on a discard device (ifb, as a dummy device is: BROADCAST
// and NOARP) throws the routed datagram away; the LAN gets its copy.
TEST(RouteElsewhere, ADiscardDeviceStillWakesTheLan) {
    PrivateNetwork net(WithRoute::No);
    VEKKAR_REQUIRE_PRIVATE_NETWORK(net);
    VirtualLan lan(kWakePort, {{"lan0", "192.0.2.1/24", "192.0.2.2/24"}});
    VEKKAR_REQUIRE_LAN(lan);
    VEKKAR_IP("link", "add", "discard0", "type", "ifb");
    VEKKAR_IP("link", "set", "discard0", "up");
    VEKKAR_IP("route", "add", "default", "dev", "discard0");

    EXPECT_EQ(Wake(WakeOutcome::Sent), "");
    EXPECT_EQ(LinksSentOn(), (std::vector<unsigned>{0, if_nametoindex("lan0")}));
    ExpectOneFrameEach(lan, 1);
}

// The default route's cable is pulled, its static route kept: the system
// drops the routed datagram on the dead link, and the LAN that is up gets
// a copy.
TEST(RouteElsewhere, APulledCableStillWakesTheOtherLan) {
    PrivateNetwork net(WithRoute::No);
    VEKKAR_REQUIRE_PRIVATE_NETWORK(net);
    VirtualLan lan(kWakePort,
                   {{"lan0", "192.0.2.1/24", "192.0.2.2/24"}, {"lan1", "198.51.100.1/24", "198.51.100.2/24"}});
    VEKKAR_REQUIRE_LAN(lan);
    VEKKAR_IP("route", "add", "default", "via", "192.0.2.2", "dev", "lan0");
    std::string why;
    ASSERT_TRUE(lan.SetFarEnd(0, false, why)) << why;

    EXPECT_EQ(Wake(WakeOutcome::Sent), "");
    EXPECT_EQ(LinksSentOn(), (std::vector<unsigned>{0, if_nametoindex("lan1")}));
    EXPECT_EQ(lan.Received(1, 2000ms).size(), 1u);
}

// An Ethernet-like tunnel or overlay broadcasts, but reaches no LAN here:
// OpenVPN's "dev tap" with its def1 routes, and a vxlan default. The routed
// datagram goes into it (the tap's client reads its own), and the LAN
// beside it gets its copy.
TEST(RouteElsewhere, AnEthernetLikeTunnelIsNoLan) {
    for (const bool tap : {true, false}) {
        SCOPED_TRACE(tap ? "tap, def1" : "vxlan, default");
        PrivateNetwork net(WithRoute::No);
        VEKKAR_REQUIRE_PRIVATE_NETWORK(net);
        VirtualLan lan(kWakePort, {{"lan0", "192.0.2.1/24", "192.0.2.2/24"}});
        VEKKAR_REQUIRE_LAN(lan);
        std::optional<TunnelClient> vpn;
        if (tap) {
            vpn.emplace("tap0", "10.8.0.2/24", TunnelClient::Layer::Ethernet);
            VEKKAR_REQUIRE_TUNNEL(*vpn);
            VEKKAR_IP("route", "add", "0.0.0.0/1", "dev", "tap0");
            VEKKAR_IP("route", "add", "128.0.0.0/1", "dev", "tap0");
        } else {
            // Its far end is a documentation address that no route here
            // reaches: what it carries is dropped in this namespace.
            VEKKAR_IP("link", "add", "vx0", "type", "vxlan", "id", "42", "dstport", "4789", "remote", "203.0.113.9");
            VEKKAR_IP("addr", "add", "10.9.0.2/24", "dev", "vx0");
            VEKKAR_IP("link", "set", "vx0", "up");
            VEKKAR_IP("route", "add", "default", "dev", "vx0");
        }

        EXPECT_EQ(Wake(WakeOutcome::Sent), "");
        EXPECT_EQ(LinksSentOn(), (std::vector<unsigned>{0, if_nametoindex("lan0")}));
        ExpectOneFrameEach(lan, 1);
        if (vpn) {
            EXPECT_EQ(vpn->Received(kWakePort, 1000ms).size(), 1u);
        }
    }
}

// A macvlan stands on the LAN's own link: one of them gets the copy (the
// link it stands on), so that the LAN hears one frame, not two from two
// source addresses.
TEST(NoRoute, AStackedLinkAndTheLinkItStandsOnGetOneCopy) {
    PrivateNetwork net(WithRoute::No);
    VEKKAR_REQUIRE_PRIVATE_NETWORK(net);
    VirtualLan lan(kWakePort, {{"lan0", "192.0.2.1/24", "192.0.2.2/24"}});
    VEKKAR_REQUIRE_LAN(lan);
    VEKKAR_IP("link", "add", "mv0", "link", "lan0", "type", "macvlan", "mode", "bridge");
    VEKKAR_IP("addr", "add", "192.0.2.3/24", "dev", "mv0");
    VEKKAR_IP("link", "set", "mv0", "up");
    ASSERT_TRUE(VirtualLan::AwaitCarrier("mv0", true));

    EXPECT_EQ(Wake(WakeOutcome::Sent), "");
    EXPECT_EQ(LinksSentOn(), (std::vector<unsigned>{0, if_nametoindex("lan0")}));
    ExpectOneFrameEach(lan, 1);
}

// A link whose description is larger than the first read of a reply (300
// alternative names of 100 characters make about 35 KB): the reply is read
// whole, for the route's link and in the list of links alike, and the far
// end gets its frame in time.
TEST(NoRoute, AReplyLargerThanAnyBufferIsReadWhole) {
    for (const bool route : {true, false}) {
        SCOPED_TRACE(route ? "the route's link" : "the list of links");
        PrivateNetwork net(WithRoute::No);
        VEKKAR_REQUIRE_PRIVATE_NETWORK(net);
        VirtualLan lan(kWakePort, {{"lan0", "192.0.2.1/24", "192.0.2.2/24"}});
        VEKKAR_REQUIRE_LAN(lan);
        for (int i = 0; i < 300; ++i) {
            std::string name = std::to_string(i) + "-";
            name.resize(100, 'n');
            VEKKAR_IP("link", "property", "add", "dev", "lan0", "altname", name);
        }
        if (route) VEKKAR_IP("route", "add", "default", "via", "192.0.2.2", "dev", "lan0");

        StreamCapture diagnostics(STDERR_FILENO);
        EXPECT_EQ(Wake(WakeOutcome::Sent), "");
        EXPECT_EQ(diagnostics.Finish(), "");
        const std::vector<unsigned> sentOn =
            route ? std::vector<unsigned>{0} : std::vector<unsigned>{0, if_nametoindex("lan0")};
        EXPECT_EQ(LinksSentOn(), sentOn);
        ExpectOneFrameEach(lan, 1);
    }
}

TEST(NoRoute, ANoArpLinkGetsNoCopy) {
    PrivateNetwork net(WithRoute::No);
    VEKKAR_REQUIRE_PRIVATE_NETWORK(net);
    VirtualLan lan(kWakePort,
                   {{"lan0", "192.0.2.1/24", "192.0.2.2/24"}, {"lan1", "198.51.100.1/24", "198.51.100.2/24"}});
    VEKKAR_REQUIRE_LAN(lan);
    VEKKAR_IP("link", "set", "lan0", "arp", "off");

    EXPECT_EQ(Wake(WakeOutcome::Sent), "");
    EXPECT_EQ(LinksSentOn(), (std::vector<unsigned>{0, if_nametoindex("lan1")}));
}

// A bridged LAN hears one frame: the bridge gets the copy, its port none;
// a bridge that never had a port gets none, as it reaches no one.
TEST(NoRoute, ABridgeGetsOneCopyForItsPortAndAnEmptyBridgeNone) {
    PrivateNetwork net(WithRoute::No);
    VEKKAR_REQUIRE_PRIVATE_NETWORK(net);
    VirtualLan lan(kWakePort, {{"lan0", "", "192.0.2.2/24"}});
    VEKKAR_REQUIRE_LAN(lan);
    VEKKAR_IP("link", "add", "br0", "type", "bridge");
    VEKKAR_IP("link", "add", "empty0", "type", "bridge");
    VEKKAR_IP("link", "set", "lan0", "master", "br0");
    VEKKAR_IP("link", "set", "br0", "up");
    VEKKAR_IP("link", "set", "empty0", "up");
    ASSERT_TRUE(VirtualLan::AwaitCarrier("lan0", true));
    ASSERT_TRUE(VirtualLan::AwaitCarrier("br0", true));

    EXPECT_EQ(Wake(WakeOutcome::Sent), "");
    EXPECT_EQ(LinksSentOn(), (std::vector<unsigned>{0, if_nametoindex("br0")}));
    ExpectOneFrameEach(lan, 1);
}

TEST(NoRoute, ALinkTheFirewallRefusesIsToldBesideOneThatTakesIt) {
    PrivateNetwork net(WithRoute::No);
    VEKKAR_REQUIRE_PRIVATE_NETWORK(net);
    VirtualLan lan(kWakePort,
                   {{"lan0", "192.0.2.1/24", "192.0.2.2/24"}, {"lan1", "198.51.100.1/24", "198.51.100.2/24"}});
    VEKKAR_REQUIRE_LAN(lan);
    VEKKAR_FIREWALL_DROPS("lan1");

    StreamCapture reason(STDERR_FILENO);
    EXPECT_EQ(Wake(WakeOutcome::Sent), "");
    EXPECT_EQ(reason.Finish(), "vekkar: wake-up on lan1: sendmsg: Operation not permitted\n");
    EXPECT_EQ(lan.Received(0, 2000ms).size(), 1u);
    EXPECT_TRUE(lan.Received(1, 300ms).empty());
}

TEST(NoRoute, EveryLinkRefusedNamesEachLink) {
    PrivateNetwork net(WithRoute::No);
    VEKKAR_REQUIRE_PRIVATE_NETWORK(net);
    VirtualLan lan(kWakePort,
                   {{"lan0", "192.0.2.1/24", "192.0.2.2/24"}, {"lan1", "198.51.100.1/24", "198.51.100.2/24"}});
    VEKKAR_REQUIRE_LAN(lan);
    VEKKAR_FIREWALL_DROPS("lan0");
    VEKKAR_FIREWALL_DROPS("lan1");

    StreamCapture reason(STDERR_FILENO);
    EXPECT_EQ(Wake(WakeOutcome::Failed), kFailureLine);
    EXPECT_EQ(reason.Finish(),
              "vekkar: wake-up failed: sendto: Network is unreachable; on lan0: sendmsg: Operation not permitted; "
              "on lan1: sendmsg: Operation not permitted\n");
    EXPECT_TRUE(RecordedSocketCalls().AllClosed());
}

// A LAN whose MTU the datagram does not fit refuses it, named, rather than
// sending two fragments that no sleeping card puts together; the other
// LAN is woken all the same, whether the route goes through the small one
// or there is no route.
TEST(NoRoute, ALanTooSmallForTheDatagramIsNamedAndTheOtherWoken) {
    for (const bool route : {true, false}) {
        SCOPED_TRACE(route ? "the route through the small LAN" : "no route");
        PrivateNetwork net(WithRoute::No);
        VEKKAR_REQUIRE_PRIVATE_NETWORK(net);
        VirtualLan lan(kWakePort,
                       {{"lan0", "192.0.2.1/24", "192.0.2.2/24"}, {"lan1", "198.51.100.1/24", "198.51.100.2/24"}});
        VEKKAR_REQUIRE_LAN(lan);
        VEKKAR_IP("link", "set", "lan0", "mtu", "100");
        if (route) VEKKAR_IP("route", "add", "default", "via", "192.0.2.2", "dev", "lan0");

        StreamCapture diagnostics(STDERR_FILENO);
        EXPECT_EQ(Wake(WakeOutcome::Sent), "");
        EXPECT_EQ(diagnostics.Finish(), route ? "vekkar: wake-up on lan0: sendto: Message too long\n"
                                              : "vekkar: wake-up on lan0: sendmsg: Message too long\n");
        EXPECT_EQ(lan.Received(1, 2000ms).size(), 1u);
        EXPECT_TRUE(lan.Received(0, 300ms).empty());  // not even as fragments
    }
}

// Where the routed datagram can reach no one and no other LAN is there,
// the wake-up fails with what happened: a pulled cable, a NOARP link (to
// which the kernel's "broadcast" goes to the link's own address), and a
// kill switch's blackhole, respected.
TEST(RouteElsewhere, NothingUsableSentIsAFailureThatSaysWhy) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> ipCommands;
        bool pullCable;
        std::string reason;
    };
    const Case cases[] = {
        {"a pulled cable",
         {{"route", "add", "default", "via", "192.0.2.2", "dev", "lan0"}},
         true,
         "sendto: taken by lan0, which has no carrier, and no other link carries a broadcast"},
        {"a NOARP LAN",
         {{"link", "set", "lan0", "arp", "off"}, {"route", "add", "default", "dev", "lan0"}},
         false,
         "sendto: taken by lan0, which has no link-layer addresses (NOARP), and no other link carries a broadcast"},
        {"a blackhole default",
         {{"route", "add", "blackhole", "default"}},
         false,
         "sendto: Invalid argument; the broadcast's route is a blackhole (RTM_GETROUTE: Invalid argument)"},
        {"a prohibit default",
         {{"route", "add", "prohibit", "default"}},
         false,
         "sendto: Permission denied; the broadcast's route is prohibited (RTM_GETROUTE: Permission denied)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrivateNetwork net(WithRoute::No);
        VEKKAR_REQUIRE_PRIVATE_NETWORK(net);
        VirtualLan lan(kWakePort, {{"lan0", "192.0.2.1/24", "192.0.2.2/24"}});
        VEKKAR_REQUIRE_LAN(lan);
        for (const auto& command : c.ipCommands) {
            std::string why;
            ASSERT_TRUE(VirtualLan::Ip(command, why)) << why;
        }
        std::string why;
        if (c.pullCable) {
            ASSERT_TRUE(lan.SetFarEnd(0, false, why)) << why;
        }

        StreamCapture reason(STDERR_FILENO);
        EXPECT_EQ(Wake(WakeOutcome::Failed), kFailureLine);
        EXPECT_EQ(reason.Finish(), "vekkar: wake-up failed: " + c.reason + "\n");
        EXPECT_TRUE(RecordedSocketCalls().AllClosed());
        EXPECT_TRUE(lan.Received(0, 300ms).empty());
    }
}

}  // namespace
}  // namespace vekkar
