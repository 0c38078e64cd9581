// SPDX-License-Identifier: MIT
#pragma once
// A system's broadcast socket as the rule (Broadcast) uses it: one
// sequence for every system over the calls that the system's socket
// class gives. The socket is made, SO_BROADCAST set on it and its
// datagrams kept whole, before anything is sent; any of them refused
// throws, naming its call; the routed
// send follows RoutedSendAnswer; the route's link and the links come from
// the links' seam.
//
// `Socket` is made from the payload and the port, and gives:
//   bool Open()                     the socket (AF_INET, SOCK_DGRAM, 0, never bound)
//   bool SetBroadcast(int on)       SO_BROADCAST
//   bool KeepWhole()                a datagram too long for its link is refused, never fragmented
//   static const char* kKeepWholeCall  that option's name, for its failure
//   [[noreturn]] void Throw(call)   the last call's failure, as an exception naming `call`
//   SentBytes SendTo()              one sendto of the payload to 255.255.255.255:port, no flags
//   SendAnswer SendOnLink(link)     one copy out of that link alone
//   static std::string Describe(int error), static SendErrorNumbers kErrors

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "wake/Broadcast.h"
#include "wake/NetworkLinksSeam.h"

namespace vekkar {

template <class Socket>
class DatagramBroadcast final : public BroadcastSystem {
public:
    DatagramBroadcast(std::span<const std::uint8_t> payload, std::uint16_t port)
        : socket_(payload, port), port_(port), size_(payload.size()) {
        if (!socket_.Open()) socket_.Throw("socket");
        // All bits set; the option is on for any non-zero value.
        if (!socket_.SetBroadcast(-1)) socket_.Throw("setsockopt(SO_BROADCAST)");
        // A fragment holds no whole wake sequence: a link whose MTU the
        // datagram does not fit refuses it, and is named.
        if (!socket_.KeepWhole()) socket_.Throw(Socket::kKeepWholeCall);
    }

    std::optional<NetworkLink> RouteLink() override { return BroadcastRouteLink(port_); }
    std::vector<NetworkLink> Links() override { return ListNetworkLinks(); }
    SendAnswer SendRouted() override {
        return RoutedSendAnswer([this] { return socket_.SendTo(); }, size_, Socket::kErrors,
                                [](int error) { return Socket::Describe(error); });
    }
    SendAnswer SendOnLink(const NetworkLink& link) override { return socket_.SendOnLink(link); }

private:
    Socket socket_;
    std::uint16_t port_;
    std::size_t size_;
};

}  // namespace vekkar
