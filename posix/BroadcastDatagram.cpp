// SPDX-License-Identifier: MIT
#include "wake/BroadcastDatagramSeam.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "posix/FileDescriptor.h"
#include "posix/SendOnLink.h"
#include "wake/NetworkLinksSeam.h"

namespace vekkar {
namespace {

[[noreturn]] void ThrowSystemError(int error, const char* call) {
    throw std::system_error(error, std::generic_category(), call);
}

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

void BroadcastDatagram(std::span<const std::uint8_t> payload, std::uint16_t port) {
    const FileDescriptor socket(::socket(AF_INET, SOCK_DGRAM, 0));
    if (!socket.valid()) ThrowSystemError(errno, "socket");
    // All bits set; the option is on for any non-zero value.
    const int on = -1;
    if (::setsockopt(socket.get(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
        ThrowSystemError(errno, "setsockopt(SO_BROADCAST)");
    }

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    // An interrupted send is tried once more, as a write would be.
    const auto send = [&] {
        return ::sendto(socket.get(), payload.data(), payload.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                        sizeof to);
    };
    ssize_t sent = send();
    if (sent < 0 && errno == EINTR) sent = send();
    if (sent >= 0) {
        if (static_cast<std::size_t>(sent) != payload.size()) ThrowSystemError(EMSGSIZE, "sendto: short send");
        return;
    }
    if (errno != ENETUNREACH) ThrowSystemError(errno, "sendto");

    // No route: every local link gets the datagram instead, as the limited
    // broadcast is meant for the local link whatever the routing table says.
    const int refused = errno;
    const int linkError =
        SendOnEveryLink([&](unsigned index) { return SendOnLink(socket.get(), payload, to, index) ? 0 : errno; });
    if (linkError == 0) return;
    if (linkError > 0) ThrowSystemError(linkError, "sendmsg");
    ThrowSystemError(refused, "sendto");
}

}  // namespace vekkar
