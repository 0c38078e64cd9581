// SPDX-License-Identifier: MIT
#pragma once
// The kernel's routing socket (NETLINK_ROUTE), for its answers on routes
// and links: one request, and its reply messages. Linux only.

#include <linux/netlink.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "linux/FileDescriptor.h"

namespace vekkar {

class Netlink {
public:
    // Throws std::system_error naming "socket(AF_NETLINK)".
    Netlink();

    // Sends `request` (its length, type and flags set; its sequence number
    // is set here) and hands each reply message to `each`, up to the last
    // one (NLMSG_DONE for a dump); `each` gives false for a message too
    // short for what it reads. Each reply is read whole, however large.
    // Gives 0, or the errno of the kernel's NLMSG_ERROR (its answer, such
    // as "no route"). Throws std::runtime_error naming `call` ("RTM_GETLINK:
    // ...") where the question cannot be asked, or the reply is cut,
    // malformed or not there within kAnswerWithinMs.
    int Ask(const char* call, nlmsghdr& request, const std::function<bool(const nlmsghdr&)>& each);

    // The kernel answers in microseconds; this bounds a wait on a machine
    // that is stalled, so that a wake-up never hangs on its question.
    static constexpr int kAnswerWithinMs = 2000;

private:
    // The next reply datagram, whole, into buffer_: its length.
    std::size_t ReceiveWhole(const char* call, int timeoutMs);

    FileDescriptor fd_;
    std::uint32_t sequence_ = 0;
    std::vector<std::byte> buffer_;
};

// Appends attribute `type` with `size` bytes of `data` to the request
// `message`, whose buffer holds `capacity` bytes. False when it does not fit.
bool AddAttribute(nlmsghdr& message, std::size_t capacity, unsigned short type, const void* data, std::size_t size);

}  // namespace vekkar
