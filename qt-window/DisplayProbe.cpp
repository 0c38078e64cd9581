// SPDX-License-Identifier: MIT
#include "qt-window/DisplayProbe.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "linux/FileDescriptor.h"

namespace vekkar {
namespace {

// An unset variable and an empty one both give "", so callers treat the two cases alike.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A Unix socket at `path`, or in the abstract namespace where `abstract`.
FileDescriptor ConnectUnix(const std::string& path, bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An abstract name starts with a NUL byte in sun_path, which the zero-initialised address
    // already holds; the >= test keeps a terminating NUL for a path socket.
    const std::size_t offset = abstract ? 1 : 0;
    if (path.size() + offset >= sizeof address.sun_path) return FileDescriptor();
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // The length counts only the bytes in use, because for an abstract socket the kernel takes
    // every byte within the length as part of the name.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
    if (!socket.valid() || ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        return FileDescriptor();
    }
    return socket;
}

FileDescriptor ConnectTcp(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // The port is passed as a service string, and no family is set, so both IPv4 and IPv6
    // addresses come back and are tried in turn until one connects.
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return FileDescriptor();
    FileDescriptor socket;
    for (addrinfo* at = found; at && !socket.valid(); at = at->ai_next) {
        FileDescriptor attempt(::socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC, at->ai_protocol));
        if (attempt.valid() && ::connect(attempt.get(), at->ai_addr, at->ai_addrlen) == 0) socket = std::move(attempt);
    }
    ::freeaddrinfo(found);
    return socket;
}

// The X server of DISPLAY, as xcb reaches it: "[host]:N[.S]", where no
// host (or "unix") is the local socket, abstract first, and a path
// ("/tmp/.X11-unix/X0", launchd's) is that socket.
FileDescriptor ConnectX11(const std::string& display) {
    // Drops the screen suffix: "/tmp/.X11-unix/X0:0" becomes "/tmp/.X11-unix/X0". Where there is
    // no colon, rfind gives npos and the whole string is kept.
    if (display.starts_with("/")) return ConnectUnix(display.substr(0, display.rfind(':')), false);
    const std::size_t colon = display.rfind(':');
    if (colon == std::string::npos) return FileDescriptor();
    const std::string host = display.substr(0, colon);
    // atoi stops at the first non-digit, so ":1.0" gives display 1, and text that does not start
    // with digits gives 0.
    const int number = std::atoi(display.c_str() + colon + 1);
    // For example ":7" tries the abstract "/tmp/.X11-unix/X7" first, then the file of that name; a
    // named host such as "box:2" goes over TCP to port 6002.
    if (host.empty() || host == "unix") {
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        FileDescriptor socket = ConnectUnix(path, true);
        return socket.valid() ? std::move(socket) : ConnectUnix(path, false);
    }
    return ConnectTcp(host, 6000 + number);
}

FileDescriptor ConnectWayland(const std::string& display) {
    // An absolute WAYLAND_DISPLAY is used as it stands; "wayland-0" becomes
    // "$XDG_RUNTIME_DIR/wayland-0", and with no runtime directory no connection is made.
    if (display.starts_with("/")) return ConnectUnix(display, false);
    const std::string runtime = Variable("XDG_RUNTIME_DIR");
    if (runtime.empty()) return FileDescriptor();
    return ConnectUnix(runtime + "/" + display, false);
}

bool WriteAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // MSG_NOSIGNAL makes a peer that has closed give an error here instead of a SIGPIPE that
        // would end the process.
        const ssize_t written = ::send(fd, bytes, size, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) continue;
        // A return of 0 also counts as failure, so the loop cannot spin without making progress.
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Whether a first byte comes (or the server hangs up) within `withinMs`.
bool Answers(int fd, int withinMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(withinMs);
    for (;;) {
        // The time left is recomputed after each EINTR, so retries do not stretch the total wait.
        // Rounding up waits out a fraction of a millisecond, and the clamp to 0 makes a passed
        // deadline poll without blocking.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
        if (polled < 0 && errno == EINTR) continue;
        // Any nonzero result counts as an answer: data, a hang-up, and also a poll failure other
        // than EINTR. Only a time-out gives false.
        return polled != 0;
    }
}

}  // namespace

DisplayToAsk DisplayQtWouldUse() {
    const std::string platform = Variable("QT_QPA_PLATFORM");
    const std::string x11 = Variable("DISPLAY"), wayland = Variable("WAYLAND_DISPLAY");
    // The first platform of a list is the one tried first.
    const std::string first = platform.substr(0, platform.find(';'));
    if (first.starts_with("xcb")) return {DisplayToAsk::Kind::X11, x11};
    if (first.starts_with("wayland")) return {DisplayToAsk::Kind::Wayland, wayland.empty() ? "wayland-0" : wayland};
    // Any other named platform, such as offscreen, needs no display server, so nothing is probed.
    if (!first.empty()) return {};
    // As Qt chooses: Wayland in a Wayland session, else X11.
    if (!wayland.empty() && Variable("XDG_SESSION_TYPE") == "wayland") return {DisplayToAsk::Kind::Wayland, wayland};
    if (!x11.empty()) return {DisplayToAsk::Kind::X11, x11};
    if (!wayland.empty()) return {DisplayToAsk::Kind::Wayland, wayland};
    return {};
}

std::optional<std::string> UnansweredDisplay(const DisplayToAsk& display, int withinMs) {
    // For example, QT_QPA_PLATFORM=xcb with DISPLAY unset gives an empty name, and nothing is
    // reported.
    if (display.kind == DisplayToAsk::Kind::None || display.name.empty()) return std::nullopt;
    const bool x11 = display.kind == DisplayToAsk::Kind::X11;
    const FileDescriptor socket = x11 ? ConnectX11(display.name) : ConnectWayland(display.name);
    if (!socket.valid()) return std::nullopt;
    bool sent = false;
    if (x11) {
        // The set-up request with no authorisation: any server answers it,
        // with success, failure or a request to authenticate.
        const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        sent = WriteAll(socket.get(), setup, sizeof setup);
    } else {
        // wl_display (object 1) sync (opcode 0) with a new callback, id 2.
        const std::uint32_t sync[3] = {1, (12u << 16) | 0u, 2};
        sent = WriteAll(socket.get(), sync, sizeof sync);
    }
    // A failed write is treated like an unreachable display and reports nothing; only a working
    // connection that stays silent is reported.
    if (!sent || Answers(socket.get(), withinMs)) return std::nullopt;
    const std::string bound =
        withinMs % 1000 == 0 ? std::to_string(withinMs / 1000) + " s" : std::to_string(withinMs) + " ms";
    return std::string(x11 ? "DISPLAY" : "WAYLAND_DISPLAY") + "=\"" + display.name + "\" did not answer within " +
           bound;
}

}  // namespace vekkar
