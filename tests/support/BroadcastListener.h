// SPDX-License-Identifier: MIT
#pragma once
// A UDP listener on 0.0.0.0:<port> that also reports each datagram's
// header destination address (IP_PKTINFO).

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "linux/FileDescriptor.h"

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

    bool Ok() const { return fd_.valid(); }
    std::optional<ReceivedDatagram> Receive(std::chrono::milliseconds wait);
    // Every datagram that comes: the first within `firstWait`, each later
    // one within 100 ms of the one before.
    std::vector<ReceivedDatagram> ReceiveAll(std::chrono::milliseconds firstWait);

private:
    FileDescriptor fd_;
};

}  // namespace vekkar::test_support
