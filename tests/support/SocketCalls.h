// SPDX-License-Identifier: MIT
#pragma once
// Records the socket calls of the code under test. The test program is
// linked with -Wl,--wrap for socket, setsockopt, bind, sendto, sendmsg and
// close, so each call passes through here on its way to the system. The
// IPv4 sockets and their sends are kept apart from the questions asked of
// the kernel's routing socket (netlink).
// While namespaces are denied (NamespacesDenied), an AF_INET socket
// aborts the program: no test may get that far outside a private network.

#include <cstddef>
#include <map>
#include <vector>

namespace vekkar::test_support {

struct SocketCalls {
    struct Made {
        int domain, type, protocol, fd;
    };
    struct Option {
        int fd, level, name, value;
        std::size_t length;
    };
    struct Sent {
        int fd;
        std::size_t length;
        int flags;
        bool broadcastSetBefore;
        unsigned link;  // sendmsg: the interface named by IP_PKTINFO; sendto: 0
    };

    std::vector<Made> sockets;       // AF_INET
    std::vector<Made> otherSockets;  // every other domain: the routing socket
    std::vector<Option> options;
    std::vector<Sent> sends;                      // sendto and sendmsg on the AF_INET sockets, in order
    std::vector<unsigned short> netlinkRequests;  // the message type of each request, in order
    std::vector<int> closed;                      // closes of sockets made since Reset
    std::map<int, int> openDomains;               // each socket still open: its descriptor and domain
    int binds = 0;

    // When set, sendto (or sendmsg) reports one byte fewer than asked and
    // sends nothing.
    bool shortSend = false;
    bool shortSendmsg = false;
    // When set, the first sendto is interrupted (EINTR) before it sends.
    bool interruptFirstSend = false;
    // When set, the request for the list of links (an RTM_GETLINK dump)
    // fails with ENOMEM, as the system's list cannot be had.
    bool failLinkList = false;

    void Reset() { *this = SocketCalls{}; }
    bool AllClosed() const;
};

SocketCalls& RecordedSocketCalls();

}  // namespace vekkar::test_support
