// The real send, inside a private network namespace made by each test.

#include "wake/SendWakeFrame.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/BroadcastListener.h"
#include "tests/support/PrivateNetwork.h"
#include "tests/support/SocketCalls.h"
#include "tests/support/StdoutCapture.h"
#include "wake/FailureLine.h"
#include "wake/WakeFrame.h"

namespace vekkar {
namespace {

using namespace std::chrono_literals;
using testing::BroadcastListener;
using testing::PrivateNetwork;
using testing::RecordedSocketCalls;
using testing::StdoutCapture;
using testing::WithRoute;

std::vector<std::uint8_t> FrameFor(const std::string& mac) {
    const WakeFrame f = BuildWakeFrame(mac);
    return {f.bytes.begin(), f.bytes.end()};
}

class SendWakeFrameTest : public ::testing::Test {
protected:
    // Sends `mac` and gives every datagram the listener then receives.
    std::vector<testing::ReceivedDatagram> SendAndCollect(const std::string& mac, WakeOutcome expected,
                                                          std::string* output = nullptr) {
        StdoutCapture capture;
        EXPECT_EQ(SendWakeFrame(mac), expected) << mac;
        const std::string written = capture.Finish();
        if (output) *output = written;
        std::vector<testing::ReceivedDatagram> received;
        // Wait long for a datagram that should come, briefly for any more.
        const auto firstWait = expected == WakeOutcome::Sent ? 2000ms : 200ms;
        while (auto d = listener_.Receive(received.empty() ? firstWait : 100ms)) received.push_back(*d);
        return received;
    }

    void SetUp() override {
        RecordedSocketCalls().Reset();
    }

    PrivateNetwork net_{WithRoute::Yes};
    BroadcastListener listener_{kWakePort};
};

TEST_F(SendWakeFrameTest, OneDatagramToTheBroadcastAddressPerCall) {
    VEKKAR_REQUIRE_PRIVATE_NETWORK(net_);
    ASSERT_TRUE(listener_.Ok());
    RecordedSocketCalls().Reset();

    std::string output;
    const auto received = SendAndCollect("001A2B3C4D5E", WakeOutcome::Sent, &output);
    EXPECT_EQ(output, "");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].payload, FrameFor("001A2B3C4D5E"));
    EXPECT_EQ(received[0].destination, "255.255.255.255");

    const auto& calls = RecordedSocketCalls();
    ASSERT_EQ(calls.sockets.size(), 1u);
    EXPECT_EQ(calls.sockets[0].domain, AF_INET);
    EXPECT_EQ(calls.sockets[0].type, SOCK_DGRAM);  // no SOCK_NONBLOCK, no other flag
    EXPECT_EQ(calls.sockets[0].protocol, 0);
    ASSERT_EQ(calls.options.size(), 1u);
    EXPECT_EQ(calls.options[0].level, SOL_SOCKET);
    EXPECT_EQ(calls.options[0].name, SO_BROADCAST);
    EXPECT_EQ(calls.options[0].value, -1);
    EXPECT_EQ(calls.options[0].length, sizeof(int));
    ASSERT_EQ(calls.sends.size(), 1u);
    EXPECT_EQ(calls.sends[0].length, kWakeFrameSize);
    EXPECT_EQ(calls.sends[0].flags, 0);
    EXPECT_TRUE(calls.sends[0].broadcastSetBefore);
    EXPECT_EQ(calls.binds, 0);
    EXPECT_TRUE(calls.AllClosed());
}

TEST_F(SendWakeFrameTest, TwoCallsTwoDatagramsFromTwoSockets) {
    VEKKAR_REQUIRE_PRIVATE_NETWORK(net_);
    ASSERT_TRUE(listener_.Ok());
    RecordedSocketCalls().Reset();
    EXPECT_EQ(SendWakeFrame("001A2B3C4D5E"), WakeOutcome::Sent);
    EXPECT_EQ(SendWakeFrame("001A2B3C4D5E"), WakeOutcome::Sent);
    int count = 0;
    while (listener_.Receive(count == 0 ? 2000ms : 200ms)) ++count;
    EXPECT_EQ(count, 2);
    EXPECT_EQ(RecordedSocketCalls().sockets.size(), 2u);
    EXPECT_TRUE(RecordedSocketCalls().AllClosed());
}

// Each text wakes the MAC it should: the usual notations by what they
// name, anything else by position, exactly as typed.
TEST_F(SendWakeFrameTest, WhatEachTextWakes) {
    VEKKAR_REQUIRE_PRIVATE_NETWORK(net_);
    ASSERT_TRUE(listener_.Ok());
    const struct { std::string typed, framedAs; } cases[] = {
        {"00:1A:2B:3C:4D:5E", "001A2B3C4D5E"},
        {"00-1a-2b-3c-4d-5e", "001a2b3c4d5e"},
        {"001A.2B3C.4D5E", "001A2B3C4D5E"},
        {" 001A2B3C4D5E", "001A2B3C4D5E"},
        {"001A2B3C4D5E  ", "001A2B3C4D5E"},
        // Not a usual notation: decoded by position, unchanged.
        {"00:1A-2B:3C:4D:5E", "00:1A-2B:3C:4D:5E"},
        {"00 1A 2B 3C 4D 5E", "00 1A 2B 3C 4D 5E"},
        {"001A2B3C4D5E77", "001A2B3C4D5E77"},
        {"GGGGGGGGGGGG", "GGGGGGGGGGGG"},
        {" 001A2B3C4D5", " 001A2B3C4D5"},
    };
    for (const auto& c : cases) {
        const auto received = SendAndCollect(c.typed, WakeOutcome::Sent);
        ASSERT_EQ(received.size(), 1u) << c.typed;
        EXPECT_EQ(received[0].payload, FrameFor(c.framedAs)) << '"' << c.typed << '"';
    }
}

TEST_F(SendWakeFrameTest, ShortTextFailsWithoutASocket) {
    VEKKAR_REQUIRE_PRIVATE_NETWORK(net_);
    RecordedSocketCalls().Reset();
    for (const std::string text : {"0", "001A2B3C4D5", "00:1A:2B:3C", " 1A2B3C4D5 "}) {
        std::string output;
        EXPECT_TRUE(SendAndCollect(text, WakeOutcome::Failed, &output).empty()) << text;
        EXPECT_EQ(output, kFailureLine) << text;
    }
    EXPECT_TRUE(RecordedSocketCalls().sockets.empty());
}

TEST_F(SendWakeFrameTest, EmptyTextDoesNothing) {
    VEKKAR_REQUIRE_PRIVATE_NETWORK(net_);
    RecordedSocketCalls().Reset();
    std::string output;
    EXPECT_TRUE(SendAndCollect("", WakeOutcome::NothingToSend, &output).empty());
    EXPECT_EQ(output, "");
    EXPECT_TRUE(RecordedSocketCalls().sockets.empty());
}

TEST_F(SendWakeFrameTest, ShortSendIsAFailure) {
    VEKKAR_REQUIRE_PRIVATE_NETWORK(net_);
    RecordedSocketCalls().Reset();
    RecordedSocketCalls().shortSend = true;
    std::string output;
    SendAndCollect("001A2B3C4D5E", WakeOutcome::Failed, &output);
    EXPECT_EQ(output, kFailureLine);
    EXPECT_TRUE(RecordedSocketCalls().AllClosed());
    RecordedSocketCalls().shortSend = false;
}

TEST(SendWakeFrameRefused, NoRouteWritesTheLineOnceAndReturns) {
    PrivateNetwork net(WithRoute::No);
    VEKKAR_REQUIRE_PRIVATE_NETWORK(net);
    RecordedSocketCalls().Reset();
    StdoutCapture capture;
    EXPECT_EQ(SendWakeFrame("001A2B3C4D5E"), WakeOutcome::Failed);
    EXPECT_EQ(capture.Finish(), kFailureLine);
    ASSERT_EQ(RecordedSocketCalls().sockets.size(), 1u);
    EXPECT_TRUE(RecordedSocketCalls().AllClosed());
}

}  // namespace
}  // namespace vekkar
