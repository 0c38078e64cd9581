// SPDX-License-Identifier: MIT
// The real send, inside a private network namespace made by each test.

#include "wake/SendWakeFrame.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/BroadcastListener.h"
#include "tests/support/GoldenFrame.h"
#include "tests/support/PrivateNetwork.h"
#include "tests/support/SocketCalls.h"
#include "tests/support/StreamCapture.h"
#include "wake/FailureLine.h"
#include "wake/MacNotation.h"
#include "wake/WakeFrame.h"

namespace vekkar {
namespace {

using namespace std::chrono_literals;
using test_support::BroadcastListener;
using test_support::PrivateNetwork;
using test_support::ReceivedDatagram;
using test_support::RecordedSocketCalls;
using test_support::StreamCapture;
using test_support::WithRoute;

std::vector<std::uint8_t> Bytes(const WakeFrame& f) { return {f.bytes.begin(), f.bytes.end()}; }

TEST(SendWakeFrame, OneDatagramToTheBroadcastAddressPerCall) {
    PrivateNetwork net(WithRoute::Yes);
    VEKKAR_REQUIRE_PRIVATE_NETWORK(net);
    BroadcastListener listener(kWakePort);
    ASSERT_TRUE(listener.Ok());
    RecordedSocketCalls().Reset();

    StreamCapture out;
    std::string shown;  // the reason, as a window would show it
    EXPECT_EQ(SendWakeFrame("001A2B3C4D5E", shown), WakeOutcome::Sent);
    EXPECT_EQ(out.Finish(), "");
    const auto received = listener.ReceiveAll(2000ms);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].payload, test_support::GoldenFrameBytes());
    EXPECT_EQ(received[0].destination, "255.255.255.255");

    const auto& calls = RecordedSocketCalls();
    ASSERT_EQ(calls.sockets.size(), 1u);
    EXPECT_EQ(calls.sockets[0].domain, AF_INET);
    EXPECT_EQ(calls.sockets[0].type, SOCK_DGRAM);  // no SOCK_NONBLOCK, no other flag
    EXPECT_EQ(calls.sockets[0].protocol, 0);
    ASSERT_EQ(calls.options.size(), 2u);
    EXPECT_EQ(calls.options[0].level, SOL_SOCKET);
    EXPECT_EQ(calls.options[0].name, SO_BROADCAST);
    EXPECT_EQ(calls.options[0].value, -1);
    EXPECT_EQ(calls.options[0].length, sizeof(int));
    // A datagram that does not fit its link is refused, never fragmented.
    EXPECT_EQ(calls.options[1].level, IPPROTO_IP);
    EXPECT_EQ(calls.options[1].name, IP_MTU_DISCOVER);
    EXPECT_EQ(calls.options[1].value, IP_PMTUDISC_DO);
    ASSERT_EQ(calls.sends.size(), 1u);
    EXPECT_EQ(calls.sends[0].length, kWakeFrameSize);
    EXPECT_EQ(calls.sends[0].flags, 0);
    EXPECT_EQ(calls.sends[0].link, 0u);  // sendto, not sendmsg
    EXPECT_TRUE(calls.sends[0].broadcastSetBefore);
    EXPECT_EQ(calls.binds, 0);
    EXPECT_TRUE(calls.AllClosed());
}

TEST(SendWakeFrame, InterruptedSendIsTriedOnceMore) {
    PrivateNetwork net(WithRoute::Yes);
    VEKKAR_REQUIRE_PRIVATE_NETWORK(net);
    BroadcastListener listener(kWakePort);
    ASSERT_TRUE(listener.Ok());
    RecordedSocketCalls().Reset();
    RecordedSocketCalls().interruptFirstSend = true;
    StreamCapture out;
    std::string shown;  // the reason, as a window would show it
    EXPECT_EQ(SendWakeFrame("001A2B3C4D5E", shown), WakeOutcome::Sent);
    EXPECT_EQ(out.Finish(), "");
    EXPECT_EQ(listener.ReceiveAll(2000ms).size(), 1u);
    EXPECT_EQ(RecordedSocketCalls().sends.size(), 2u);
    EXPECT_EQ(RecordedSocketCalls().sockets.size(), 1u);
    EXPECT_TRUE(RecordedSocketCalls().AllClosed());
}

TEST(SendWakeFrame, TwoCallsTwoDatagramsFromTwoSockets) {
    PrivateNetwork net(WithRoute::Yes);
    VEKKAR_REQUIRE_PRIVATE_NETWORK(net);
    BroadcastListener listener(kWakePort);
    ASSERT_TRUE(listener.Ok());
    RecordedSocketCalls().Reset();
    std::string shown;  // the reason, as a window would show it
    EXPECT_EQ(SendWakeFrame("001A2B3C4D5E", shown), WakeOutcome::Sent);
    EXPECT_EQ(SendWakeFrame("001A2B3C4D5E", shown), WakeOutcome::Sent);
    EXPECT_EQ(listener.ReceiveAll(2000ms).size(), 2u);
    EXPECT_EQ(RecordedSocketCalls().sockets.size(), 2u);
    EXPECT_TRUE(RecordedSocketCalls().AllClosed());
}

// What each text does: its outcome, what standard output holds, how many
// sockets it made, and that what arrives is the frame the text names.
TEST(SendWakeFrame, Outcomes) {
    PrivateNetwork net(WithRoute::Yes);
    VEKKAR_REQUIRE_PRIVATE_NETWORK(net);
    BroadcastListener listener(kWakePort);
    ASSERT_TRUE(listener.Ok());
    const struct {
        std::string text;
        WakeOutcome outcome;
        std::string_view output;
        std::size_t sockets;
    } cases[] = {
        {"", WakeOutcome::NothingToSend, "", 0},
        {"001A2B3C4D5E", WakeOutcome::Sent, "", 1},
        {"00:1A:2B:3C:4D:5E", WakeOutcome::Sent, "", 1},
        {"00 1A 2B 3C 4D 5E", WakeOutcome::Sent, "", 1},  // by position
        {"GGGGGGGGGGGG", WakeOutcome::Sent, "", 1},
        {"0", WakeOutcome::Failed, kFailureLine, 0},
        {"001A2B3C4D5", WakeOutcome::Failed, kFailureLine, 0},
        {"00:1A:2B:3C", WakeOutcome::Failed, kFailureLine, 0},
        {" 1A2B3C4D5 ", WakeOutcome::Failed, kFailureLine, 0},
    };
    for (const auto& c : cases) {
        RecordedSocketCalls().Reset();
        StreamCapture out;
        std::string shown;  // the reason, as a window would show it
        EXPECT_EQ(SendWakeFrame(c.text, shown), c.outcome) << '"' << c.text << '"';
        EXPECT_EQ(out.Finish(), c.output) << '"' << c.text << '"';
        EXPECT_EQ(RecordedSocketCalls().sockets.size(), c.sockets) << '"' << c.text << '"';
        EXPECT_TRUE(RecordedSocketCalls().AllClosed());
        const auto received = listener.ReceiveAll(c.outcome == WakeOutcome::Sent ? 2000ms : 200ms);
        if (c.outcome != WakeOutcome::Sent) {
            EXPECT_TRUE(received.empty()) << '"' << c.text << '"';
            continue;
        }
        ASSERT_EQ(received.size(), 1u) << '"' << c.text << '"';
        EXPECT_EQ(received[0].payload, Bytes(FrameForMacText(c.text))) << '"' << c.text << '"';
    }
}

TEST(SendWakeFrame, ShortSendIsAFailure) {
    PrivateNetwork net(WithRoute::Yes);
    VEKKAR_REQUIRE_PRIVATE_NETWORK(net);
    RecordedSocketCalls().Reset();
    RecordedSocketCalls().shortSend = true;
    StreamCapture out;
    std::string shown;  // the reason, as a window would show it
    EXPECT_EQ(SendWakeFrame("001A2B3C4D5E", shown), WakeOutcome::Failed);
    RecordedSocketCalls().shortSend = false;
    EXPECT_EQ(out.Finish(), kFailureLine);
    EXPECT_EQ(RecordedSocketCalls().sends.size(), 1u);
    EXPECT_TRUE(RecordedSocketCalls().AllClosed());
}

// The guarded case: the socket is closed before the line is written, so
// with fd 1 closed the socket takes fd 1 and must never get the line.
TEST(SendWakeFrame, ClosedStandardOutputStaysClosed) {
    PrivateNetwork net(WithRoute::No);
    VEKKAR_REQUIRE_PRIVATE_NETWORK(net);
    if (fcntl(STDIN_FILENO, F_GETFD) < 0) dup2(open("/dev/null", O_RDONLY), STDIN_FILENO);  // fd 0 is not the one
    RecordedSocketCalls().Reset();
    const int saved = dup(STDOUT_FILENO);
    ASSERT_GE(saved, 0);
    close(STDOUT_FILENO);
    std::string shown;  // the reason, as a window would show it
    const WakeOutcome outcome = SendWakeFrame("001A2B3C4D5E", shown);
    const bool stillClosed = fcntl(STDOUT_FILENO, F_GETFD) < 0 && errno == EBADF;
    dup2(saved, STDOUT_FILENO);
    close(saved);
    EXPECT_EQ(outcome, WakeOutcome::Failed);
    EXPECT_TRUE(stillClosed);
    ASSERT_EQ(RecordedSocketCalls().sockets.size(), 1u);
    EXPECT_EQ(RecordedSocketCalls().sockets[0].fd, STDOUT_FILENO);  // the socket did take fd 1
    EXPECT_TRUE(RecordedSocketCalls().AllClosed());
}

}  // namespace
}  // namespace vekkar
