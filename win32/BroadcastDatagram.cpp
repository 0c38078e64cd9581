// SPDX-License-Identifier: MIT
#include "wake/BroadcastDatagramSeam.h"

// winsock2.h before windows.h, which would bring the old winsock.h.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "wake/DatagramBroadcast.h"
#include "win32/OwnedSocket.h"
#include "win32/SocketErrorText.h"
#include "win32/WinsockSession.h"

namespace vekkar {
namespace {

std::string Why(const char* call, int error) { return std::string(call) + ": " + SocketErrorText(error); }

[[noreturn]] void ThrowSocketError(int error, const char* call) { throw std::runtime_error(Why(call, error)); }

// The calls of a datagram socket on Windows (see DatagramBroadcast), in a
// Winsock session of its own.
class WinsockDatagramSocket {
public:
    static constexpr SendErrorNumbers kErrors{WSAEINTR, WSAENETUNREACH, WSAEMSGSIZE};
    static std::string Describe(int error) { return SocketErrorText(error); }

    WinsockDatagramSocket(std::span<const std::uint8_t> payload, std::uint16_t port) : payload_(payload) {
        if (session_.error() != 0) ThrowSocketError(session_.error(), "WSAStartup");
        to_.sin_family = AF_INET;
        to_.sin_port = htons(port);
        to_.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    }
    bool Open() {
        socket_.emplace(::socket(AF_INET, SOCK_DGRAM, 0));
        return socket_->valid();
    }
    bool SetBroadcast(int on) {
        const BOOL value = on;
        return setsockopt(socket_->get(), SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&value),
                          sizeof value) == 0;
    }
    static constexpr const char* kKeepWholeCall = "setsockopt(IP_DONTFRAGMENT)";
    bool KeepWhole() {
        const DWORD on = TRUE;
        return setsockopt(socket_->get(), IPPROTO_IP, IP_DONTFRAGMENT, reinterpret_cast<const char*>(&on), sizeof on) ==
               0;
    }
    [[noreturn]] void Throw(const char* call) { ThrowSocketError(WSAGetLastError(), call); }
    SentBytes SendTo() {
        const int sent =
            ::sendto(socket_->get(), reinterpret_cast<const char*>(payload_.data()), static_cast<int>(payload_.size()),
                     0, reinterpret_cast<const sockaddr*>(&to_), sizeof to_);
        return {sent, sent < 0 ? WSAGetLastError() : 0};
    }
    // One datagram out of `link` alone, named for the socket with
    // IP_UNICAST_IF.
    SendAnswer SendOnLink(const NetworkLink& link) {
        const DWORD index = htonl(link.index);  // the option takes the index in network byte order
        if (setsockopt(socket_->get(), IPPROTO_IP, IP_UNICAST_IF, reinterpret_cast<const char*>(&index),
                       sizeof index) != 0) {
            return {SendAnswer::Kind::Refused, Why("setsockopt(IP_UNICAST_IF)", WSAGetLastError())};
        }
        const SentBytes sent = SendTo();
        if (sent.count == static_cast<long long>(payload_.size())) return {};
        return {SendAnswer::Kind::Refused, Why("sendto(IP_UNICAST_IF)", sent.count < 0 ? sent.error : WSAEMSGSIZE)};
    }

private:
    WinsockSession session_;
    std::optional<OwnedSocket> socket_;
    std::span<const std::uint8_t> payload_;
    sockaddr_in to_{};
};

}  // namespace

BroadcastReport BroadcastDatagram(std::span<const std::uint8_t> payload, std::uint16_t port) {
    DatagramBroadcast<WinsockDatagramSocket> system(payload, port);
    return Broadcast(system);
}

}  // namespace vekkar
