// SPDX-License-Identifier: MIT
#include "wake/BroadcastDatagramSeam.h"

// winsock2.h before windows.h, which would bring the old winsock.h.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <stdexcept>
#include <string>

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

int SendTo(const Socket& socket, std::span<const std::uint8_t> payload, const sockaddr_in& to) {
    return ::sendto(socket.get(), reinterpret_cast<const char*>(payload.data()), static_cast<int>(payload.size()), 0,
                    reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

// One datagram out of the link with interface index `index`, named for
// the socket with IP_UNICAST_IF. True when the link took it whole.
bool SendOnLink(const Socket& socket, std::span<const std::uint8_t> payload, const sockaddr_in& to, unsigned index,
                int& error) {
    const DWORD link = htonl(index);  // the option takes the index in network byte order
    if (setsockopt(socket.get(), IPPROTO_IP, IP_UNICAST_IF, reinterpret_cast<const char*>(&link), sizeof link) != 0) {
        error = WSAGetLastError();
        return false;
    }
    const int sent = SendTo(socket, payload, to);
    if (sent == static_cast<int>(payload.size())) return true;
    error = sent < 0 ? WSAGetLastError() : WSAEMSGSIZE;
    return false;
}

}  // namespace

void BroadcastDatagram(std::span<const std::uint8_t> payload, std::uint16_t port) {
    const WinsockSession session;
    const Socket socket;
    if (!socket.valid()) ThrowSocketError(WSAGetLastError(), "socket");
    // All bits set; the option is on for any non-zero value.
    const BOOL on = -1;
    if (setsockopt(socket.get(), SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on) != 0) {
        ThrowSocketError(WSAGetLastError(), "setsockopt(SO_BROADCAST)");
    }

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    int sent = SendTo(socket, payload, to);
    // An interrupted send is tried once more, as a write would be.
    if (sent < 0 && WSAGetLastError() == WSAEINTR) sent = SendTo(socket, payload, to);
    if (sent >= 0) {
        if (sent != static_cast<int>(payload.size())) ThrowSocketError(WSAEMSGSIZE, "sendto: short send");
        return;
    }
    const int refused = WSAGetLastError();
    if (refused != WSAENETUNREACH) ThrowSocketError(refused, "sendto");

    // No route: every local link gets the datagram instead, as the limited
    // broadcast is meant for the local link whatever the routing table says.
    const int linkError = SendOnEveryLink([&](unsigned index) {
        int error = 0;
        return SendOnLink(socket, payload, to, index, error) ? 0 : error;
    });
    if (linkError == 0) return;
    if (linkError > 0) ThrowSocketError(linkError, "sendto(IP_UNICAST_IF)");
    ThrowSocketError(refused, "sendto");
}

}  // namespace vekkar
