// SPDX-License-Identifier: MIT
// Wake-ups on a network without a route for the broadcast: virtual
// Ethernet pairs stand in for the LAN, each far end in a namespace of its
// own with a listener on the wake port.

#include <gtest/gtest.h>
#include <net/if.h>
#include <sys/socket.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/GoldenFrame.h"
#include "tests/support/PrivateNetwork.h"
#include "tests/support/SocketCalls.h"
#include "tests/support/StreamCapture.h"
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
using test_support::VirtualLan;
using test_support::WithRoute;

const std::string kMac(test_support::kGoldenMac);

#define VEKKAR_REQUIRE_LAN(lan) VEKKAR_REQUIRE_NAMESPACE((lan).Ok(), "no virtual LAN: " + (lan).Why())

// Sends and gives what standard output then holds.
std::string Wake(WakeOutcome expected) {
    RecordedSocketCalls().Reset();
    StreamCapture out;
    EXPECT_EQ(SendWakeFrame(kMac), expected);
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

TEST(NoRoute, ARouteMeansTheOneSendtoAsBefore) {
    PrivateNetwork net(WithRoute::No);
    VEKKAR_REQUIRE_PRIVATE_NETWORK(net);
    VirtualLan lan(kWakePort,
                   {{"lan0", "192.0.2.1/24", "192.0.2.2/24"}, {"lan1", "198.51.100.1/24", "198.51.100.2/24"}});
    VEKKAR_REQUIRE_LAN(lan);
    std::string why;
    ASSERT_TRUE(VirtualLan::Ip({"route", "add", "default", "via", "192.0.2.2", "dev", "lan0"}, why)) << why;

    EXPECT_EQ(Wake(WakeOutcome::Sent), "");
    const auto& calls = RecordedSocketCalls();
    ASSERT_EQ(calls.sends.size(), 1u);
    EXPECT_EQ(calls.sends[0].link, 0u);  // a plain sendto
    EXPECT_TRUE(calls.AllClosed());
    EXPECT_EQ(lan.Received(0, 2000ms).size(), 1u);
    EXPECT_TRUE(lan.Received(1, 300ms).empty());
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
    EXPECT_EQ(reason.Finish(), "vekkar: wake-up failed: sendto: Network is unreachable\n");
    EXPECT_EQ(RecordedSocketCalls().sockets.size(), 1u);
    EXPECT_TRUE(RecordedSocketCalls().AllClosed());
}

TEST(NoRoute, ALinkThatTakesTooLittleIsNoSend) {
    PrivateNetwork net(WithRoute::No);
    VEKKAR_REQUIRE_PRIVATE_NETWORK(net);
    VirtualLan lan(kWakePort, {{"lan0", "192.0.2.1/24", "192.0.2.2/24"}});
    VEKKAR_REQUIRE_LAN(lan);
    RecordedSocketCalls().Reset();
    RecordedSocketCalls().shortSendmsg = true;
    StreamCapture out;
    StreamCapture reason(STDERR_FILENO);
    EXPECT_EQ(SendWakeFrame(kMac), WakeOutcome::Failed);
    RecordedSocketCalls().shortSendmsg = false;
    EXPECT_EQ(out.Finish(), kFailureLine);
    EXPECT_EQ(reason.Finish(), "vekkar: wake-up failed: sendmsg: Message too long\n");
    EXPECT_TRUE(lan.Received(0, 300ms).empty());
    EXPECT_TRUE(RecordedSocketCalls().AllClosed());
}

// Where the list of links cannot be had, the reason says so, not the
// refused broadcast that sent us looking.
TEST(NoRoute, NoListOfLinksNamesTheCallThatFailed) {
    PrivateNetwork net(WithRoute::No);
    VEKKAR_REQUIRE_PRIVATE_NETWORK(net);
    VirtualLan lan(kWakePort, {{"lan0", "192.0.2.1/24", "192.0.2.2/24"}});
    VEKKAR_REQUIRE_LAN(lan);
    RecordedSocketCalls().Reset();
    RecordedSocketCalls().failLinkList = true;
    StreamCapture out;
    StreamCapture reason(STDERR_FILENO);
    EXPECT_EQ(SendWakeFrame(kMac), WakeOutcome::Failed);
    RecordedSocketCalls().failLinkList = false;
    EXPECT_EQ(out.Finish(), kFailureLine);
    EXPECT_EQ(reason.Finish(), "vekkar: wake-up failed: getifaddrs: Cannot allocate memory\n");
    EXPECT_TRUE(lan.Received(0, 300ms).empty());
    EXPECT_TRUE(RecordedSocketCalls().AllClosed());
}

}  // namespace
}  // namespace vekkar
