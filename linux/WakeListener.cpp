// SPDX-License-Identifier: MIT
// Listening for wake frames (command-line/HostAnswerSeam.h), on Linux:
// UDP sockets on the wake ports, and a packet socket for ethertype 0x0842
// where this user may have one.
#include <arpa/inet.h>
#include <linux/if_ether.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "command-line/HostAnswerSeam.h"
#include "command-line/Interrupt.h"
#include "linux/FileDescriptor.h"
#include "wake/HeardFrame.h"

namespace vekkar {
namespace {

constexpr std::uint16_t kListenPorts[] = {2050, 9, 7};
constexpr std::uint16_t kWakeEthertype = 0x0842;

std::string Why(const std::string& what, const char* call) { return what + ": " + call + ": " + std::strerror(errno); }

std::string LinkName(int index) {
    char name[IF_NAMESIZE] = {};
    return index > 0 && ::if_indextoname(static_cast<unsigned>(index), name) ? name : "";
}

struct Listener {
    FileDescriptor fd;
    std::string through;
    bool raw = false;
};

HeardDatagram ReceiveUdp(const Listener& listener) {
    HeardDatagram heard;
    heard.through = listener.through;
    heard.payload.resize(65536);
    sockaddr_in from{};
    iovec data{heard.payload.data(), heard.payload.size()};
    alignas(cmsghdr) unsigned char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    msghdr message{};
    message.msg_name = &from;
    message.msg_namelen = sizeof from;
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t got = ::recvmsg(listener.fd.get(), &message, MSG_DONTWAIT);
    heard.payload.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    char address[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &from.sin_addr, address, sizeof address);
    heard.from = address;
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level != IPPROTO_IP || c->cmsg_type != IP_PKTINFO) continue;
        in_pktinfo info{};
        std::memcpy(&info, CMSG_DATA(c), sizeof info);
        heard.link = LinkName(info.ipi_ifindex);
    }
    return heard;
}

HeardDatagram ReceiveRaw(const Listener& listener) {
    HeardDatagram heard;
    heard.through = listener.through;
    heard.payload.resize(65536);
    sockaddr_ll from{};
    socklen_t length = sizeof from;
    const ssize_t got = ::recvfrom(listener.fd.get(), heard.payload.data(), heard.payload.size(), MSG_DONTWAIT,
                                   reinterpret_cast<sockaddr*>(&from), &length);
    heard.payload.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    std::array<std::uint8_t, 6> mac{};
    std::memcpy(mac.data(), from.sll_addr, mac.size());
    heard.from = MacText(mac);
    heard.link = LinkName(from.sll_ifindex);
    return heard;
}

}  // namespace

ListenEnd ListenForWakeFrames(std::optional<std::chrono::seconds> forTime,
                              const std::function<void(const HeardDatagram&)>& heard,
                              const std::function<void(const std::string&)>& refused) {
    CatchInterrupt();
    std::vector<Listener> listeners;
    for (const std::uint16_t port : kListenPorts) {
        const std::string what = "UDP port " + std::to_string(port);
        Listener listener{FileDescriptor(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)), what};
        const int on = 1;
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_port = htons(port);
        if (!listener.fd.valid()) {
            refused(Why(what, "socket"));
        } else if (::setsockopt(listener.fd.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
                   ::setsockopt(listener.fd.get(), IPPROTO_IP, IP_PKTINFO, &on, sizeof on) != 0) {
            refused(Why(what, "setsockopt"));
        } else if (::bind(listener.fd.get(), reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
            refused(Why(what, "bind"));
        } else {
            listeners.push_back(std::move(listener));
        }
    }
    const std::string raw = "raw frames of ethertype 0x0842";
    Listener packets{FileDescriptor(::socket(AF_PACKET, SOCK_DGRAM | SOCK_CLOEXEC, htons(kWakeEthertype))),
                     "ethertype 0x0842", true};
    if (packets.fd.valid()) {
        listeners.push_back(std::move(packets));
    } else {
        refused(Why(raw, "socket"));
    }
    if (listeners.empty()) return ListenEnd::NothingToListenOn;

    const auto deadline = std::chrono::steady_clock::now() + forTime.value_or(std::chrono::seconds(0));
    std::vector<pollfd> ready;
    for (const Listener& l : listeners) ready.push_back({l.fd.get(), POLLIN, 0});
    for (;;) {
        if (InterruptRequested()) return ListenEnd::Interrupted;
        int wait = -1;
        if (forTime) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return ListenEnd::TimeUp;
            wait = static_cast<int>(left.count());
        }
        const int polled = ::poll(ready.data(), ready.size(), wait);
        if (polled < 0 && errno == EINTR) continue;
        if (polled < 0) return ListenEnd::Interrupted;
        for (std::size_t i = 0; i < ready.size(); ++i) {
            if ((ready[i].revents & POLLIN) == 0) continue;
            const Listener& l = listeners[i];
            heard(l.raw ? ReceiveRaw(l) : ReceiveUdp(l));
        }
    }
}

}  // namespace vekkar
