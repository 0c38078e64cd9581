// SPDX-License-Identifier: MIT
#include "win32/SocketErrorText.h"

// winsock2.h before windows.h, which would bring the old winsock.h.
#include <winsock2.h>

#include "win32/WideText.h"

namespace vekkar {
namespace {

const char* PosixWords(int error) {
    switch (error) {
        case WSAEINTR: return "Interrupted system call";
        case WSAEACCES: return "Permission denied";
        case WSAEINVAL: return "Invalid argument";
        case WSAEMSGSIZE: return "Message too long";
        case WSAEADDRNOTAVAIL: return "Cannot assign requested address";
        case WSAENETDOWN: return "Network is down";
        case WSAENETUNREACH: return "Network is unreachable";
        case WSAENOBUFS: return "No buffer space available";
        case WSAEHOSTUNREACH: return "No route to host";
        default: return nullptr;
    }
}

}  // namespace

std::string SocketErrorText(int error) {
    const std::string number = std::to_string(error);
    std::string words = SystemMessage(static_cast<unsigned long>(error));
    if (words == "error " + number) {
        const char* posix = PosixWords(error);
        if (!posix) return words;
        words = posix;
    }
    return words + " (" + number + ")";
}

}  // namespace vekkar
