// SPDX-License-Identifier: MIT
#pragma once
// A stand-in for a VPN client: a tun device held open through
// /dev/net/tun (TUNSETIFF), up, with an address, so that routes can lead
// into it; or a tap, as OpenVPN's "dev tap" holds one, which carries
// Ethernet frames. What the system routes into the tunnel can be read
// back. Made only inside a PrivateNetwork that the test has checked.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "linux/FileDescriptor.h"

namespace vekkar::test_support {

class TunnelClient {
public:
    enum class Layer { Ip, Ethernet };  // a tun, a tap
    TunnelClient(const std::string& name, const std::string& address, Layer layer = Layer::Ip);

    bool Ok() const { return ok_; }
    const std::string& Why() const { return why_; }
    // The device is there but this user may not open it (Debian makes it
    // 0666; some machines keep it for root).
    bool DeviceRefused() const { return refused_; }

    // The UDP payloads to `port` that came into the tunnel within `wait`.
    std::vector<std::vector<std::uint8_t>> Received(std::uint16_t port, std::chrono::milliseconds wait);

private:
    FileDescriptor fd_;
    Layer layer_;
    bool ok_ = false;
    bool refused_ = false;
    std::string why_;
};

}  // namespace vekkar::test_support

// Skips the test where this user may not open /dev/net/tun; any other
// failure to make the tunnel fails it.
#define VEKKAR_REQUIRE_TUNNEL(vpn)                                                        \
    do {                                                                                  \
        if ((vpn).DeviceRefused()) GTEST_SKIP() << "needs /dev/net/tun: " << (vpn).Why(); \
        ASSERT_TRUE((vpn).Ok()) << (vpn).Why();                                           \
    } while (0)
