// SPDX-License-Identifier: MIT
#pragma once
// Puts the calling process into a network namespace of its own, so that a
// broadcast can never leave this machine. Made for tests and benchmarks,
// which must be single-threaded when they make one.
//
//   WithRoute::Yes   loopback up and a default route through it: a
//                    broadcast to 255.255.255.255 reaches a local listener.
//   WithRoute::No    loopback up and nothing else: the network refuses.
//
// The destructor goes back to the namespace that was there before, where
// the process may; otherwise it stays in the private one.

#include <string>

#include "linux/FileDescriptor.h"
#include "tests/support/Unshare.h"

namespace vekkar::test_support {

enum class WithRoute { Yes, No };

class PrivateNetwork {
public:
    explicit PrivateNetwork(WithRoute route);
    ~PrivateNetwork();
    PrivateNetwork(const PrivateNetwork&) = delete;
    PrivateNetwork& operator=(const PrivateNetwork&) = delete;

    // True only once the namespace is made and checked: its only
    // interface is loopback and it is not the namespace we started in.
    bool Isolated() const { return isolated_; }
    const std::string& Why() const { return why_; }

private:
    FileDescriptor previous_;
    bool isolated_ = false;
    std::string why_;
};

}  // namespace vekkar::test_support

// Skips the test when no private network can be made, except on CI, where
// that is a failure. Any test that sends must start with this.
#define VEKKAR_REQUIRE_PRIVATE_NETWORK(net) \
    VEKKAR_REQUIRE_NAMESPACE((net).Isolated(), "no private network namespace: " + (net).Why())
