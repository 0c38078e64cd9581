// SPDX-License-Identifier: MIT
// The wake-up through Winsock under Wine, inside the private network that
// scripts/test-windows.sh made: with a route, one datagram reaches a
// listener here; without one (the script's second run, which runs the
// suites named WithoutRoute), the failure line.

#include <winsock2.h>
#include <ws2tcpip.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/GoldenFrame.h"
#include "tests/win32/support/StreamCapture.h"
#include "tests/win32/support/WineNetwork.h"
#include "wake/FailureLine.h"
#include "wake/SendWakeFrame.h"

namespace vekkar {
namespace {

using test_support::StreamCapture;

// A UDP socket on the wake port that takes the broadcast.
class Listener {
public:
    Listener() {
        WSADATA data{};
        WSAStartup(MAKEWORD(2, 2), &data);
        socket_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        const BOOL on = TRUE;
        setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(kWakePort);
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        ok_ = bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~Listener() {
        closesocket(socket_);
        WSACleanup();
    }
    bool Ok() const { return ok_; }

    // The next datagram's payload within `milliseconds`, if any.
    std::optional<std::vector<std::uint8_t>> Receive(DWORD milliseconds) {
        setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&milliseconds), sizeof milliseconds);
        char buffer[2048];
        const int n = recv(socket_, buffer, sizeof buffer, 0);
        if (n < 0) return std::nullopt;
        return std::vector<std::uint8_t>(buffer, buffer + n);
    }

private:
    SOCKET socket_ = INVALID_SOCKET;
    bool ok_ = false;
};

// Run where the private network has a route for the broadcast.
TEST(SendWakeFrameWithRoute, OneDatagramToTheBroadcastAddress) {
    VEKKAR_REQUIRE_PRIVATE_WINE_NETWORK();
    Listener listener;
    ASSERT_TRUE(listener.Ok());
    StreamCapture out(STD_OUTPUT_HANDLE);
    std::string shown;  // the reason, as a window would show it
    EXPECT_EQ(SendWakeFrame("00:1A:2B:3C:4D:5E", shown), WakeOutcome::Sent);
    EXPECT_EQ(out.Finish(), "");
    const auto received = listener.Receive(3000);
    ASSERT_TRUE(received);
    EXPECT_EQ(*received, test_support::GoldenFrameBytes());
    EXPECT_FALSE(listener.Receive(300)) << "exactly one datagram";

    EXPECT_EQ(SendWakeFrame("001A2B3C4D5E", shown), WakeOutcome::Sent);  // a second call, a second datagram
    EXPECT_TRUE(listener.Receive(3000));
}

TEST(SendWakeFrame, NothingToSendAndTooShort) {
    VEKKAR_REQUIRE_PRIVATE_WINE_NETWORK();
    StreamCapture out(STD_OUTPUT_HANDLE);
    StreamCapture reason(STD_ERROR_HANDLE);
    std::string shown;  // the reason, as a window would show it
    EXPECT_EQ(SendWakeFrame("", shown), WakeOutcome::NothingToSend);
    EXPECT_EQ(SendWakeFrame("001A2B3C4D5", shown), WakeOutcome::Failed);
    EXPECT_EQ(out.Finish(), std::string(kFailureLine));
    EXPECT_NE(reason.Finish().find("vekkar: wake-up failed: "), std::string::npos);
}

// Run where it has none.
TEST(SendWakeFrameWithoutRoute, RefusedNetworkIsTheFailureLine) {
    VEKKAR_REQUIRE_PRIVATE_WINE_NETWORK();
    StreamCapture out(STD_OUTPUT_HANDLE);
    StreamCapture reason(STD_ERROR_HANDLE);
    std::string shown;  // the reason, as a window would show it
    EXPECT_EQ(SendWakeFrame("001A2B3C4D5E", shown), WakeOutcome::Failed);
    EXPECT_EQ(out.Finish(), std::string(kFailureLine));
    EXPECT_EQ(reason.Finish().rfind("vekkar: wake-up failed: sendto: ", 0), 0u);
}

// Run where there is no route but two links, whose far ends listen and
// write what they got to the files named in VEKKAR_FAR_ENDS.
TEST(SendWakeFrameOverLinks, EveryLinkGetsOneDatagram) {
    VEKKAR_REQUIRE_PRIVATE_WINE_NETWORK();
    const char* farEnds = std::getenv("VEKKAR_FAR_ENDS");
    ASSERT_TRUE(farEnds) << "run by scripts/test-windows.sh";
    StreamCapture out(STD_OUTPUT_HANDLE);
    std::string shown;  // the reason, as a window would show it
    EXPECT_EQ(SendWakeFrame("001A2B3C4D5E", shown), WakeOutcome::Sent);
    EXPECT_EQ(out.Finish(), "");

    std::string hex;
    for (const std::uint8_t b : test_support::kGoldenFrame) {
        const char digits[] = "0123456789abcdef";
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    std::istringstream names(farEnds);
    std::string name;
    int ends = 0;
    while (names >> name) {
        ++ends;
        std::vector<std::string> received;
        for (int i = 0; i < 100 && received.empty(); ++i) {
            std::ifstream in(name, std::ios::binary);
            for (std::string line; std::getline(in, line);) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (!line.empty()) received.push_back(line);
            }
            if (received.empty()) Sleep(100);
        }
        EXPECT_EQ(received, std::vector<std::string>{hex}) << name << ": exactly one datagram, the wake frame";
    }
    EXPECT_EQ(ends, 2);
}

}  // namespace
}  // namespace vekkar
