// SPDX-License-Identifier: MIT
#pragma once
// A stand-in LAN: virtual Ethernet pairs whose near ends sit in the
// calling process's network namespace and whose far ends each sit in a
// network namespace of their own, with a listener on one UDP port there.
// Made only inside a PrivateNetwork that the test has checked; needs `ip`
// (Debian's iproute2) and a single-threaded process.

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "linux/FileDescriptor.h"
#include "tests/support/BroadcastListener.h"

namespace vekkar::test_support {

struct LinkSpec {
    std::string name;              // the near end; the far end is name + "f"
    std::string nearAddress = {};  // "192.0.2.1/24", or empty for none
    std::string farAddress = {};
    bool up = true;  // both ends up, so the near end has its carrier
};

class VirtualLan {
public:
    VirtualLan(std::uint16_t port, std::initializer_list<LinkSpec> links);
    ~VirtualLan();
    VirtualLan(const VirtualLan&) = delete;
    VirtualLan& operator=(const VirtualLan&) = delete;

    bool Ok() const { return ok_; }
    const std::string& Why() const { return why_; }

    // Every datagram that the far end of link `i` receives: the first
    // within `firstWait`, any more within a short while after it.
    std::vector<ReceivedDatagram> Received(std::size_t i, std::chrono::milliseconds firstWait);

    // Sets the far end of link `i` down or up: a cable pulled or put back.
    // Returns once the near end has lost or found its carrier.
    bool SetFarEnd(std::size_t i, bool up, std::string& why);

    // Waits up to three seconds for link `name` to have (or lose) its
    // carrier; false when it does not.
    static bool AwaitCarrier(const std::string& name, bool carrier);

    // Runs `ip` (or `nft`, Debian's nftables) with `arguments` in the
    // calling process's namespace.
    static bool Ip(const std::vector<std::string>& arguments, std::string& why);
    static bool Nft(const std::vector<std::string>& arguments, std::string& why);

private:
    bool AddLink(const LinkSpec& link, std::uint16_t port);

    struct FarEnd {
        std::string name;
        FileDescriptor ns;
        std::unique_ptr<BroadcastListener> listener;
    };
    FileDescriptor home_;
    std::vector<FarEnd> far_;
    bool ok_ = false;
    std::string why_;
};

}  // namespace vekkar::test_support
