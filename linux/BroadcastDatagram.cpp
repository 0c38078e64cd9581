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
#include "wake/DatagramBroadcast.h"

namespace vekkar {
namespace {

std::string Why(const char* call, int error) { return std::string(call) + ": " + std::strerror(error); }

// The calls of a datagram socket on Linux (see DatagramBroadcast).
class LinuxDatagramSocket {
public:
    static constexpr SendErrorNumbers kErrors{EINTR, ENETUNREACH, EMSGSIZE};
    static std::string Describe(int error) { return std::strerror(error); }

    LinuxDatagramSocket(std::span<const std::uint8_t> payload, std::uint16_t port) : payload_(payload) {
        to_.sin_family = AF_INET;
        to_.sin_port = htons(port);
        to_.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    }
    bool Open() {
        socket_.reset(::socket(AF_INET, SOCK_DGRAM, 0));
        return socket_.valid();
    }
    bool SetBroadcast(int on) { return ::setsockopt(socket_.get(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == 0; }
    // The DF bit that Linux sets on a datagram anyway; the option adds the
    // refusal (EMSGSIZE) of one that does not fit its link.
    static constexpr const char* kKeepWholeCall = "setsockopt(IP_MTU_DISCOVER)";
    bool KeepWhole() {
        const int discover = IP_PMTUDISC_DO;
        return ::setsockopt(socket_.get(), IPPROTO_IP, IP_MTU_DISCOVER, &discover, sizeof discover) == 0;
    }
    [[noreturn]] void Throw(const char* call) { throw std::system_error(errno, std::generic_category(), call); }
    SentBytes SendTo() {
        const ssize_t sent = ::sendto(socket_.get(), payload_.data(), payload_.size(), 0,
                                      reinterpret_cast<const sockaddr*>(&to_), sizeof to_);
        return {sent, sent < 0 ? errno : 0};
    }
    SendAnswer SendOnLink(const NetworkLink& link) {
        if (vekkar::SendOnLink(socket_.get(), payload_, to_, link.index)) return {};
        return {SendAnswer::Kind::Refused, Why("sendmsg", errno)};
    }

private:
    FileDescriptor socket_;
    std::span<const std::uint8_t> payload_;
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
    DatagramBroadcast<LinuxDatagramSocket> system(payload, port);
    return Broadcast(system);
}

}  // namespace vekkar
