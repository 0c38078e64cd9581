// SPDX-License-Identifier: MIT
#pragma once
// The kernel's routing socket (NETLINK_ROUTE), for its answers on routes
// and links: one request, and its reply messages. Linux only.

#include <linux/netlink.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "posix/FileDescriptor.h"

namespace vekkar {

class Netlink {
public:
    // Throws std::system_error naming "socket(AF_NETLINK)".
    Netlink();

    // Sends `request` (its length, type and flags set; its sequence number
    // is set here) and hands each reply message to `each`, up to the last
    // one (NLMSG_DONE for a dump). Gives 0, or the errno of the call or of
    // the kernel's NLMSG_ERROR.
    int Ask(nlmsghdr& request, const std::function<void(const nlmsghdr&)>& each);

private:
    FileDescriptor fd_;
    std::uint32_t sequence_ = 0;
    std::vector<std::byte> buffer_;
};

// Appends attribute `type` with `size` bytes of `data` to the request
// `message`, whose buffer holds `capacity` bytes. False when it does not fit.
bool AddAttribute(nlmsghdr& message, std::size_t capacity, unsigned short type, const void* data, std::size_t size);

}  // namespace vekkar
