#pragma once
// Records the socket calls of the code under test. The test program is
// linked with -Wl,--wrap for socket, setsockopt, bind, sendto and close,
// so each call passes through here on its way to the system.

#include <cstddef>
#include <vector>

namespace vekkar::testing {

struct SocketCalls {
    struct Made { int domain, type, protocol, fd; };
    struct Option { int fd, level, name, value; std::size_t length; };
    struct Sent { int fd; std::size_t length; int flags; bool broadcastSetBefore; };

    std::vector<Made> sockets;
    std::vector<Option> options;
    std::vector<Sent> sends;
    std::vector<int> closed;  // closes of sockets made since Reset
    int binds = 0;

    // When set, sendto reports one byte fewer than asked and sends nothing.
    bool shortSend = false;

    void Reset() { *this = SocketCalls{}; }
    bool AllClosed() const;
};

SocketCalls& RecordedSocketCalls();

}  // namespace vekkar::testing
