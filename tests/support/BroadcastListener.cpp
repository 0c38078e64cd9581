// SPDX-License-Identifier: MIT
#include "tests/support/BroadcastListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace vekkar::test_support {

BroadcastListener::BroadcastListener(std::uint16_t port) {
    fd_.reset(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!fd_.valid()) return;
    const int on = 1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (setsockopt(fd_.get(), IPPROTO_IP, IP_PKTINFO, &on, sizeof on) != 0 ||
        bind(fd_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        fd_.reset();
    }
}

BroadcastListener::~BroadcastListener() = default;

std::vector<ReceivedDatagram> BroadcastListener::ReceiveAll(std::chrono::milliseconds firstWait) {
    std::vector<ReceivedDatagram> received;
    while (auto d = Receive(received.empty() ? firstWait : std::chrono::milliseconds(100))) received.push_back(*d);
    return received;
}

std::optional<ReceivedDatagram> BroadcastListener::Receive(std::chrono::milliseconds wait) {
    pollfd p{fd_.get(), POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(wait.count())) != 1) return std::nullopt;

    ReceivedDatagram datagram;
    datagram.payload.resize(65536);
    iovec io{datagram.payload.data(), datagram.payload.size()};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))];
    msghdr message{};
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t n = recvmsg(fd_.get(), &message, 0);
    if (n < 0) return std::nullopt;
    datagram.payload.resize(static_cast<std::size_t>(n));
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
            in_pktinfo info{};
            std::memcpy(&info, CMSG_DATA(c), sizeof info);
            char text[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &info.ipi_addr, text, sizeof text);
            datagram.destination = text;
        }
    }
    return datagram;
}

}  // namespace vekkar::test_support
