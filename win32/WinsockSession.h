// SPDX-License-Identifier: MIT
#pragma once
// Winsock made ready for as long as the session lives: ws2_32.dll loaded
// (LoadLibraryOnce, which throws where it cannot be), WSAStartup, and
// WSACleanup at its end where the start succeeded. Windows only.

// winsock2.h before windows.h, which would bring the old winsock.h.
#include <winsock2.h>

#include "win32/LoadLibraryOnce.h"

namespace vekkar {

class WinsockSession {
public:
    WinsockSession() {
        LoadLibraryOnce(L"ws2_32.dll");
        WSADATA data{};
        error_ = WSAStartup(MAKEWORD(2, 2), &data);
    }
    ~WinsockSession() {
        if (error_ == 0) WSACleanup();
    }
    WinsockSession(const WinsockSession&) = delete;
    WinsockSession& operator=(const WinsockSession&) = delete;

    // WSAStartup's error, 0 where Winsock is ready.
    int error() const noexcept { return error_; }

private:
    int error_ = 0;
};

}  // namespace vekkar
