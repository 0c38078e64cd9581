// SPDX-License-Identifier: MIT
#include "tests/support/TunnelClient.h"

#include <fcntl.h>
#include <linux/if_tun.h>
#include <net/if.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tests/support/ErrnoText.h"
#include "tests/support/VirtualLan.h"

namespace vekkar::test_support {

TunnelClient::TunnelClient(const std::string& name, const std::string& address, Layer layer)
    : fd_(open("/dev/net/tun", O_RDWR | O_CLOEXEC | O_NONBLOCK)), layer_(layer) {
    if (!fd_.valid()) {
        refused_ = errno == EACCES || errno == EPERM;
        why_ = ErrnoText("open /dev/net/tun");
        return;
    }
    ifreq request{};
    request.ifr_flags = static_cast<short>((layer == Layer::Ip ? IFF_TUN : IFF_TAP) | IFF_NO_PI);
    std::strncpy(request.ifr_name, name.c_str(), IFNAMSIZ - 1);
    if (ioctl(fd_.get(), TUNSETIFF, &request) != 0) {
        why_ = ErrnoText("TUNSETIFF");
        return;
    }
    ok_ = VirtualLan::Ip({"addr", "add", address, "dev", name}, why_) &&
          VirtualLan::Ip({"link", "set", name, "up"}, why_);
}

std::vector<std::vector<std::uint8_t>> TunnelClient::Received(std::uint16_t port, std::chrono::milliseconds wait) {
    std::vector<std::vector<std::uint8_t>> payloads;
    pollfd ready{fd_.get(), POLLIN, 0};
    int timeout = static_cast<int>(wait.count());
    while (poll(&ready, 1, timeout) > 0) {
        timeout = 100;  // any more shortly after the first
        std::uint8_t frame[2048];
        ssize_t got = read(fd_.get(), frame, sizeof frame);
        const std::uint8_t* packet = frame;
        if (layer_ == Layer::Ethernet) {
            // IPv4 alone, after the Ethernet header.
            if (got < 14 || frame[12] != 0x08 || frame[13] != 0x00) continue;
            packet += 14;
            got -= 14;
        }
        if (got < 28) continue;
        const std::size_t header = (packet[0] & 0x0f) * 4u;
        const bool udp = (packet[0] >> 4) == 4 && packet[9] == 17;
        if (!udp || static_cast<std::size_t>(got) < header + 8) continue;
        const unsigned destinationPort = (packet[header + 2] << 8) | packet[header + 3];
        if (destinationPort == port) payloads.emplace_back(packet + header + 8, packet + got);
    }
    return payloads;
}

}  // namespace vekkar::test_support
