#include "tests/support/SocketCalls.h"

#include <sys/socket.h>

#include <algorithm>
#include <cstring>

extern "C" {
int __real_socket(int, int, int);
int __real_setsockopt(int, int, int, const void*, socklen_t);
int __real_bind(int, const sockaddr*, socklen_t);
ssize_t __real_sendto(int, const void*, size_t, int, const sockaddr*, socklen_t);
int __real_close(int);
}

namespace vekkar::testing {

SocketCalls& RecordedSocketCalls() {
    static SocketCalls calls;
    return calls;
}

bool SocketCalls::AllClosed() const {
    return std::all_of(sockets.begin(), sockets.end(), [&](const Made& m) {
        const auto made = std::count_if(sockets.begin(), sockets.end(), [&](const Made& o) { return o.fd == m.fd; });
        return m.fd < 0 || std::count(closed.begin(), closed.end(), m.fd) == made;
    });
}

}  // namespace vekkar::testing

using vekkar::testing::RecordedSocketCalls;

extern "C" {

int __wrap_socket(int domain, int type, int protocol) {
    const int fd = __real_socket(domain, type, protocol);
    RecordedSocketCalls().sockets.push_back({domain, type, protocol, fd});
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
    const bool broadcast = std::any_of(calls.options.begin(), calls.options.end(), [&](const auto& o) {
        return o.fd == fd && o.level == SOL_SOCKET && o.name == SO_BROADCAST && o.value != 0;
    });
    calls.sends.push_back({fd, length, flags, broadcast});
    if (calls.shortSend) return static_cast<ssize_t>(length) - 1;
    return __real_sendto(fd, buffer, length, flags, to, toLength);
}

int __wrap_close(int fd) {
    auto& calls = RecordedSocketCalls();
    if (std::any_of(calls.sockets.begin(), calls.sockets.end(), [&](const auto& m) { return m.fd == fd; })) {
        calls.closed.push_back(fd);
    }
    return __real_close(fd);
}

}  // extern "C"
