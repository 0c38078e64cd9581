// SPDX-License-Identifier: MIT
#pragma once
// The one owner of a Winsock socket: closes it when it goes, moves but
// never copies. Closing keeps the last socket error as it was, so that a
// failure read after the owner is gone still names the call that failed.
// Windows only.

// winsock2.h before windows.h, which would bring the old winsock.h.
#include <winsock2.h>

namespace vekkar {

class OwnedSocket {
public:
    explicit OwnedSocket(SOCKET socket) noexcept : socket_(socket) {}
    OwnedSocket(OwnedSocket&& other) noexcept : socket_(other.socket_) { other.socket_ = INVALID_SOCKET; }
    OwnedSocket& operator=(OwnedSocket&& other) noexcept {
        if (this != &other) {
            Close();
            socket_ = other.socket_;
            other.socket_ = INVALID_SOCKET;
        }
        return *this;
    }
    OwnedSocket(const OwnedSocket&) = delete;
    OwnedSocket& operator=(const OwnedSocket&) = delete;
    ~OwnedSocket() { Close(); }

    SOCKET get() const noexcept { return socket_; }
    bool valid() const noexcept { return socket_ != INVALID_SOCKET; }

private:
    void Close() noexcept {
        if (!valid()) return;
        const int saved = WSAGetLastError();
        closesocket(socket_);
        WSASetLastError(saved);
    }

    SOCKET socket_;
};

}  // namespace vekkar
