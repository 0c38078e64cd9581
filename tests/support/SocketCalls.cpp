// SPDX-License-Identifier: MIT
#include "tests/support/SocketCalls.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/support/Unshare.h"

extern "C" {
int __real_socket(int, int, int);
int __real_setsockopt(int, int, int, const void*, socklen_t);
int __real_bind(int, const sockaddr*, socklen_t);
ssize_t __real_sendto(int, const void*, size_t, int, const sockaddr*, socklen_t);
ssize_t __real_sendmsg(int, const msghdr*, int);
int __real_close(int);
}

namespace vekkar::test_support {

SocketCalls& RecordedSocketCalls() {
    static SocketCalls calls;
    return calls;
}

bool SocketCalls::AllClosed() const {
    std::vector<Made> all = sockets;
    all.insert(all.end(), otherSockets.begin(), otherSockets.end());
    return std::all_of(all.begin(), all.end(), [&](const Made& m) {
        const auto made = std::count_if(all.begin(), all.end(), [&](const Made& o) { return o.fd == m.fd; });
        return m.fd < 0 || std::count(closed.begin(), closed.end(), m.fd) == made;
    });
}

}  // namespace vekkar::test_support

using vekkar::test_support::RecordedSocketCalls;

namespace {

bool BroadcastSetOn(int fd) {
    const auto& options = RecordedSocketCalls().options;
    return std::any_of(options.begin(), options.end(), [&](const auto& o) {
        return o.fd == fd && o.level == SOL_SOCKET && o.name == SO_BROADCAST && o.value != 0;
    });
}

bool IsOpenIn(int fd, int domain) {
    const auto& open = RecordedSocketCalls().openDomains;
    const auto found = open.find(fd);
    return found != open.end() && found->second == domain;
}

bool IsInet(int fd) { return IsOpenIn(fd, AF_INET); }
bool IsNetlink(int fd) { return IsOpenIn(fd, AF_NETLINK); }

unsigned LinkOf(const msghdr* message) {
    for (const cmsghdr* c = CMSG_FIRSTHDR(message); c;
         c = CMSG_NXTHDR(const_cast<msghdr*>(message), const_cast<cmsghdr*>(c))) {
        if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
            in_pktinfo info{};
            std::memcpy(&info, CMSG_DATA(c), sizeof info);
            return static_cast<unsigned>(info.ipi_ifindex);
        }
    }
    return 0;
}

}  // namespace

extern "C" {

int __wrap_socket(int domain, int type, int protocol) {
    if (domain == AF_INET && vekkar::test_support::NamespacesDenied()) {
        std::fputs("an AF_INET socket outside a private network namespace\n", stderr);
        std::abort();
    }
    const int fd = __real_socket(domain, type, protocol);
    auto& calls = RecordedSocketCalls();
    (domain == AF_INET ? calls.sockets : calls.otherSockets).push_back({domain, type, protocol, fd});
    if (fd >= 0) calls.openDomains[fd] = domain;
    return fd;
}

int __wrap_setsockopt(int fd, int level, int name, const void* value, socklen_t length) {
    int asInt = 0;
    if (value && length == sizeof(int)) std::memcpy(&asInt, value, sizeof asInt);
    RecordedSocketCalls().options.push_back({fd, level, name, asInt, length});
    return __real_setsockopt(fd, level, name, value, length);
}

int __wrap_bind(int fd, const sockaddr* address, socklen_t length) {
    ++RecordedSocketCalls().binds;
    return __real_bind(fd, address, length);
}

ssize_t __wrap_sendto(int fd, const void* buffer, size_t length, int flags, const sockaddr* to, socklen_t toLength) {
    auto& calls = RecordedSocketCalls();
    if (IsNetlink(fd) && length >= sizeof(nlmsghdr)) {
        nlmsghdr request{};
        std::memcpy(&request, buffer, sizeof request);
        calls.netlinkRequests.push_back(request.nlmsg_type);
        if (calls.failLinkList && request.nlmsg_type == RTM_GETLINK &&
            (request.nlmsg_flags & NLM_F_DUMP) == NLM_F_DUMP) {
            errno = ENOMEM;
            return -1;
        }
    }
    if (!IsInet(fd)) return __real_sendto(fd, buffer, length, flags, to, toLength);
    calls.sends.push_back({fd, length, flags, BroadcastSetOn(fd), 0});
    if (calls.interruptFirstSend && calls.sends.size() == 1) {
        errno = EINTR;
        return -1;
    }
    if (calls.shortSend) return static_cast<ssize_t>(length) - 1;
    return __real_sendto(fd, buffer, length, flags, to, toLength);
}

ssize_t __wrap_sendmsg(int fd, const msghdr* message, int flags) {
    auto& calls = RecordedSocketCalls();
    if (!IsInet(fd)) return __real_sendmsg(fd, message, flags);
    std::size_t length = 0;
    for (std::size_t i = 0; i < message->msg_iovlen; ++i) length += message->msg_iov[i].iov_len;
    calls.sends.push_back({fd, length, flags, BroadcastSetOn(fd), LinkOf(message)});
    if (calls.shortSendmsg) return static_cast<ssize_t>(length) - 1;
    return __real_sendmsg(fd, message, flags);
}

int __wrap_close(int fd) {
    auto& calls = RecordedSocketCalls();
    if (calls.openDomains.erase(fd) != 0) {
        calls.closed.push_back(fd);
    }
    return __real_close(fd);
}

}  // extern "C"
