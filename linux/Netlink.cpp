// SPDX-License-Identifier: MIT
#include "linux/Netlink.h"

#include <linux/rtnetlink.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

#include "linux/NetlinkReplies.h"

namespace vekkar {

// Most replies fit; a larger one (a link with many alternative names)
// grows the buffer to its size.
constexpr std::size_t kReplyBuffer = 32 * 1024;

Netlink::Netlink() : fd_(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE)), buffer_(kReplyBuffer) {
    if (!fd_.valid()) throw std::system_error(errno, std::generic_category(), "socket(AF_NETLINK)");
}

namespace {

[[noreturn]] void Fail(const char* call, int error) { throw std::system_error(error, std::generic_category(), call); }

[[noreturn]] void FailCut(const char* call) {
    throw std::runtime_error(std::string(call) + ": the reply is cut short or malformed");
}

}  // namespace

std::size_t Netlink::ReceiveWhole(const char* call, int timeoutMs) {
    pollfd ready{fd_.get(), POLLIN, 0};
    int polled = 0;
    while ((polled = ::poll(&ready, 1, timeoutMs)) < 0 && errno == EINTR) {
    }
    if (polled < 0) Fail(call, errno);
    if (polled == 0) {
        throw std::runtime_error(std::string(call) + ": no answer within " + std::to_string(kAnswerWithinMs / 1000) +
                                 " s");
    }
    ssize_t size = 0;
    while ((size = ::recv(fd_.get(), nullptr, 0, MSG_PEEK | MSG_TRUNC)) < 0 && errno == EINTR) {
    }
    if (size < 0) Fail(call, errno);
    if (static_cast<std::size_t>(size) > buffer_.size()) buffer_.resize(static_cast<std::size_t>(size));
    iovec into{buffer_.data(), buffer_.size()};
    msghdr message{};
    message.msg_iov = &into;
    message.msg_iovlen = 1;
    ssize_t got = 0;
    while ((got = ::recvmsg(fd_.get(), &message, 0)) < 0 && errno == EINTR) {
    }
    if (got < 0) Fail(call, errno);
    if ((message.msg_flags & MSG_TRUNC) != 0) FailCut(call);
    return static_cast<std::size_t>(got);
}

int Netlink::Ask(const char* call, nlmsghdr& request, const std::function<bool(const nlmsghdr&)>& each) {
    request.nlmsg_seq = ++sequence_;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(fd_.get(), &request, request.nlmsg_len, 0, reinterpret_cast<const sockaddr*>(&kernel), sizeof kernel) <
        0) {
        Fail(call, errno);
    }
    const bool dump = (request.nlmsg_flags & NLM_F_DUMP) == NLM_F_DUMP;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerWithinMs);
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const std::size_t length = ReceiveWhole(call, static_cast<int>(std::max<long long>(left.count(), 0)));
        const ReplyRead read = ReadReplyDatagram(std::span(buffer_.data(), length), request.nlmsg_seq, dump, each);
        if (read.kind == ReplyRead::Kind::Cut) FailCut(call);
        if (read.kind == ReplyRead::Kind::Done) return read.error;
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
