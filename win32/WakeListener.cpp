// SPDX-License-Identifier: MIT
// Listening for wake frames (command-line/HostAnswerSeam.h), on Windows:
// UDP sockets on the wake ports (Windows has no raw frames for a user).
// winsock2.h before windows.h, which would bring the old winsock.h.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <string>
#include <utility>
#include <vector>

#include "command-line/HostAnswerSeam.h"
#include "command-line/Interrupt.h"
#include "win32/OwnedSocket.h"
#include "win32/SocketErrorText.h"
#include "win32/WinsockSession.h"

namespace vekkar {

// One UDP socket is opened per port, and each failure is reported through `refused` while the rest
// go on. Without `forTime` it listens until interrupted. NothingToListenOn comes back when no
// socket could be bound.
ListenEnd ListenForWakeFrames(std::optional<std::chrono::seconds> forTime,
                              const std::function<void(const HeardDatagram&)>& heard,
                              const std::function<void(const std::string&)>& refused) {
    // Declared before `listeners`, so the sockets are destroyed before the session ends and
    // WSACleanup runs.
    const WinsockSession winsock;
    if (winsock.error() != 0) {
        refused("WSAStartup failed");
        return ListenEnd::NothingToListenOn;
    }
    struct Listener {
        OwnedSocket socket;
        std::string through;
    };
    std::vector<Listener> listeners;
    // The order of these ports is the order in which sockets are read within a pass.
    for (const std::uint16_t port : {std::uint16_t{2050}, std::uint16_t{9}, std::uint16_t{7}}) {
        const std::string what = "UDP port " + std::to_string(port);
        OwnedSocket s(::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP));
        // Zero-initialised, so the address is INADDR_ANY: every local interface.
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_port = htons(port);
        if (!s.valid()) {
            refused(what + ": socket: " + SocketErrorText(WSAGetLastError()));
        } else if (::bind(s.get(), reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
            refused(what + ": bind: " + SocketErrorText(WSAGetLastError()));
        } else {
            // Only a socket that was created and bound is kept, labelled with its port for
            // HeardDatagram::through.
            listeners.push_back({std::move(s), what});
        }
    }
    ListenEnd end = ListenEnd::NothingToListenOn;
    if (!listeners.empty()) {
        CatchInterrupt();
        // `value_or(0)` only fills the variable. The deadline is consulted only where `forTime` is
        // set.
        const auto deadline = std::chrono::steady_clock::now() + forTime.value_or(std::chrono::seconds(0));
        for (;;) {
            if (InterruptRequested()) {
                end = ListenEnd::Interrupted;
                break;
            }
            // These checks run on each pass, so a Ctrl+C or the deadline is noticed within about
            // one 100 ms slice.
            if (forTime && std::chrono::steady_clock::now() >= deadline) {
                end = ListenEnd::TimeUp;
                break;
            }
            fd_set readable;
            FD_ZERO(&readable);
            for (const Listener& l : listeners) FD_SET(l.socket.get(), &readable);
            timeval slice{0, 100 * 1000};  // Ctrl+C and the deadline are looked at between slices
            // Winsock ignores select's first argument. A timeout (0) or an error goes back to the
            // checks above.
            if (select(0, &readable, nullptr, nullptr, &slice) <= 0) continue;
            // Each ready socket gives one datagram per pass.
            for (const Listener& l : listeners) {
                if (!FD_ISSET(l.socket.get(), &readable)) continue;
                HeardDatagram d;
                d.through = l.through;
                // 65536 bytes fits the largest UDP datagram. The payload is shrunk to what arrived
                // just below.
                d.payload.resize(65536);
                sockaddr_in from{};
                int length = sizeof from;
                const int got =
                    recvfrom(l.socket.get(), reinterpret_cast<char*>(d.payload.data()),
                             static_cast<int>(d.payload.size()), 0, reinterpret_cast<sockaddr*>(&from), &length);
                // An error or an empty datagram leaves the payload empty, and it is still handed
                // to `heard`.
                d.payload.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
                char address[INET_ADDRSTRLEN] = {};
                inet_ntop(AF_INET, &from.sin_addr, address, sizeof address);
                d.from = address;
                heard(d);
            }
        }
    }
    return end;
}

}  // namespace vekkar
