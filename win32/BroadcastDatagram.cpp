// SPDX-License-Identifier: MIT
#include "wake/BroadcastDatagramSeam.h"

// winsock2.h before windows.h, which would bring the old winsock.h.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "wake/NetworkLinksSeam.h"
#include "win32/LoadLibraryOnce.h"
#include "win32/WideText.h"

namespace vekkar {
namespace {

[[noreturn]] void ThrowSocketError(int error, const char* call) {
    throw std::runtime_error(std::string(call) + ": " + SystemMessage(static_cast<unsigned long>(error)));
}

// Winsock made ready for one wake-up, and let go at its end.
class WinsockSession {
public:
    WinsockSession() {
        LoadLibraryOnce(L"ws2_32.dll");
        WSADATA data{};
        const int error = WSAStartup(MAKEWORD(2, 2), &data);
        if (error != 0) ThrowSocketError(error, "WSAStartup");
    }
    ~WinsockSession() { WSACleanup(); }
    WinsockSession(const WinsockSession&) = delete;
    WinsockSession& operator=(const WinsockSession&) = delete;
};

// The one owner of a socket; closing keeps the last error.
class Socket {
public:
    Socket() : socket_(::socket(AF_INET, SOCK_DGRAM, 0)) {}
    ~Socket() {
        if (valid()) {
            const int saved = WSAGetLastError();
            closesocket(socket_);
            WSASetLastError(saved);
        }
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    SOCKET get() const { return socket_; }
    bool valid() const { return socket_ != INVALID_SOCKET; }

private:
    SOCKET socket_;
};

std::string Why(const char* call, int error) {
    return std::string(call) + ": " + SystemMessage(static_cast<unsigned long>(error));
}

class WinsockBroadcast final : public BroadcastSystem {
public:
    WinsockBroadcast(std::span<const std::uint8_t> payload, std::uint16_t port) : payload_(payload), port_(port) {
        if (!socket_.valid()) ThrowSocketError(WSAGetLastError(), "socket");
        // All bits set; the option is on for any non-zero value.
        const BOOL on = -1;
        if (setsockopt(socket_.get(), SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on) != 0) {
            ThrowSocketError(WSAGetLastError(), "setsockopt(SO_BROADCAST)");
        }
        to_.sin_family = AF_INET;
        to_.sin_port = htons(port);
        to_.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    }

    std::optional<NetworkLink> RouteLink() override { return BroadcastRouteLink(port_); }
    std::vector<NetworkLink> Links() override { return ListNetworkLinks(); }

    SendAnswer SendRouted() override {
        const auto send = [&] {
            const int sent = SendTo();
            return SentBytes{sent, sent < 0 ? WSAGetLastError() : 0};
        };
        return RoutedSendAnswer(send, payload_.size(), {WSAEINTR, WSAENETUNREACH, WSAEMSGSIZE},
                                [](int error) { return SystemMessage(static_cast<unsigned long>(error)); });
    }

    // One datagram out of `link` alone, named for the socket with
    // IP_UNICAST_IF.
    SendAnswer SendOnLink(const NetworkLink& link) override {
        const DWORD index = htonl(link.index);  // the option takes the index in network byte order
        if (setsockopt(socket_.get(), IPPROTO_IP, IP_UNICAST_IF, reinterpret_cast<const char*>(&index), sizeof index) !=
            0) {
            return {SendAnswer::Kind::Refused, Why("setsockopt(IP_UNICAST_IF)", WSAGetLastError())};
        }
        const int sent = SendTo();
        if (sent == static_cast<int>(payload_.size())) return {};
        return {SendAnswer::Kind::Refused, Why("sendto(IP_UNICAST_IF)", sent < 0 ? WSAGetLastError() : WSAEMSGSIZE)};
    }

private:
    int SendTo() {
        return ::sendto(socket_.get(), reinterpret_cast<const char*>(payload_.data()),
                        static_cast<int>(payload_.size()), 0, reinterpret_cast<const sockaddr*>(&to_), sizeof to_);
    }

    WinsockSession session_;
    Socket socket_;
    std::span<const std::uint8_t> payload_;
    std::uint16_t port_;
    sockaddr_in to_{};
};

}  // namespace

BroadcastReport BroadcastDatagram(std::span<const std::uint8_t> payload, std::uint16_t port) {
    WinsockBroadcast system(payload, port);
    return Broadcast(system);
}

}  // namespace vekkar
