// SPDX-License-Identifier: MIT
#include "posix/Netlink.h"

#include <linux/rtnetlink.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace vekkar {

// Large enough for any message of a dump: the kernel sizes its messages by
// the reader's buffer.
constexpr std::size_t kReplyBuffer = 32 * 1024;

Netlink::Netlink() : fd_(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE)), buffer_(kReplyBuffer) {
    if (!fd_.valid()) throw std::system_error(errno, std::generic_category(), "socket(AF_NETLINK)");
}

int Netlink::Ask(nlmsghdr& request, const std::function<void(const nlmsghdr&)>& each) {
    request.nlmsg_seq = ++sequence_;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(fd_.get(), &request, request.nlmsg_len, 0, reinterpret_cast<const sockaddr*>(&kernel), sizeof kernel) <
        0) {
        return errno;
    }
    const bool dump = (request.nlmsg_flags & NLM_F_DUMP) == NLM_F_DUMP;
    for (;;) {
        const ssize_t got = ::recv(fd_.get(), buffer_.data(), buffer_.size(), 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        auto length = static_cast<unsigned>(got);
        for (auto* m = reinterpret_cast<const nlmsghdr*>(buffer_.data()); NLMSG_OK(m, length);
             m = NLMSG_NEXT(m, length)) {
            if (m->nlmsg_seq != request.nlmsg_seq) continue;  // an answer to an earlier question
            if (m->nlmsg_type == NLMSG_DONE) return 0;
            if (m->nlmsg_type == NLMSG_ERROR) {
                const auto* error = static_cast<const nlmsgerr*>(NLMSG_DATA(m));
                if (error->error != 0 || !dump) return -error->error;
                continue;
            }
            each(*m);
            if (!dump) return 0;
        }
    }
}

bool AddAttribute(nlmsghdr& message, std::size_t capacity, unsigned short type, const void* data, std::size_t size) {
    const std::size_t at = NLMSG_ALIGN(message.nlmsg_len);
    if (at + RTA_SPACE(size) > capacity) return false;
    auto* attribute = reinterpret_cast<rtattr*>(reinterpret_cast<char*>(&message) + at);
    attribute->rta_type = type;
    attribute->rta_len = static_cast<unsigned short>(RTA_LENGTH(size));
    std::memcpy(RTA_DATA(attribute), data, size);
    message.nlmsg_len = static_cast<std::uint32_t>(at + RTA_SPACE(size));
    return true;
}

}  // namespace vekkar
