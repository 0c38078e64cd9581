// SPDX-License-Identifier: MIT
#include "wake/BroadcastDatagramSeam.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "linux/FileDescriptor.h"
#include "linux/SendOnLink.h"
#include "wake/NetworkLinksSeam.h"

namespace vekkar {
namespace {

[[noreturn]] void ThrowSystemError(int error, const char* call) {
    throw std::system_error(error, std::generic_category(), call);
}

std::string Why(const char* call, int error) { return std::string(call) + ": " + std::strerror(error); }

class PosixBroadcast final : public BroadcastSystem {
public:
    PosixBroadcast(std::span<const std::uint8_t> payload, std::uint16_t port)
        : socket_(::socket(AF_INET, SOCK_DGRAM, 0)), payload_(payload), port_(port) {
        if (!socket_.valid()) ThrowSystemError(errno, "socket");
        // All bits set; the option is on for any non-zero value.
        const int on = -1;
        if (::setsockopt(socket_.get(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
            ThrowSystemError(errno, "setsockopt(SO_BROADCAST)");
        }
        to_.sin_family = AF_INET;
        to_.sin_port = htons(port);
        to_.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    }

    std::optional<NetworkLink> RouteLink() override { return BroadcastRouteLink(port_); }
    std::vector<NetworkLink> Links() override { return ListNetworkLinks(); }

    SendAnswer SendRouted() override {
        const auto send = [&] {
            const ssize_t sent = ::sendto(socket_.get(), payload_.data(), payload_.size(), 0,
                                          reinterpret_cast<const sockaddr*>(&to_), sizeof to_);
            return SentBytes{sent, sent < 0 ? errno : 0};
        };
        return RoutedSendAnswer(send, payload_.size(), {EINTR, ENETUNREACH, EMSGSIZE},
                                [](int error) { return std::string(std::strerror(error)); });
    }

    SendAnswer SendOnLink(const NetworkLink& link) override {
        if (vekkar::SendOnLink(socket_.get(), payload_, to_, link.index)) return {};
        return {SendAnswer::Kind::Refused, Why("sendmsg", errno)};
    }

private:
    FileDescriptor socket_;
    std::span<const std::uint8_t> payload_;
    std::uint16_t port_;
    sockaddr_in to_{};
};

}  // namespace

bool SendOnLink(int fd, std::span<const std::uint8_t> payload, const sockaddr_in& to, unsigned index) {
    in_pktinfo info{};
    info.ipi_ifindex = static_cast<int>(index);
    alignas(cmsghdr) unsigned char control[CMSG_SPACE(sizeof info)] = {};
    iovec data{const_cast<std::uint8_t*>(payload.data()), payload.size()};
    msghdr message{};
    message.msg_name = const_cast<sockaddr_in*>(&to);
    message.msg_namelen = sizeof to;
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = IPPROTO_IP;
    header->cmsg_type = IP_PKTINFO;
    header->cmsg_len = CMSG_LEN(sizeof info);
    std::memcpy(CMSG_DATA(header), &info, sizeof info);

    const ssize_t sent = ::sendmsg(fd, &message, 0);
    if (sent >= 0 && static_cast<std::size_t>(sent) != payload.size()) errno = EMSGSIZE;
    return sent >= 0 && static_cast<std::size_t>(sent) == payload.size();
}

BroadcastReport BroadcastDatagram(std::span<const std::uint8_t> payload, std::uint16_t port) {
    PosixBroadcast system(payload, port);
    return Broadcast(system);
}

}  // namespace vekkar
