// SPDX-License-Identifier: MIT
#pragma once
// A UDP listener on 0.0.0.0:<port> that also reports each datagram's
// header destination address (IP_PKTINFO).

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vekkar::test_support {

struct ReceivedDatagram {
    std::vector<std::uint8_t> payload;
    std::string destination;  // dotted text of the header's destination
};

class BroadcastListener {
public:
    explicit BroadcastListener(std::uint16_t port);
    ~BroadcastListener();
    BroadcastListener(const BroadcastListener&) = delete;
    BroadcastListener& operator=(const BroadcastListener&) = delete;

    bool Ok() const { return fd_ >= 0; }
    std::optional<ReceivedDatagram> Receive(std::chrono::milliseconds wait);

private:
    int fd_ = -1;
};

}  // namespace vekkar::test_support
