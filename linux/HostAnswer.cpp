// SPDX-License-Identifier: MIT
// The system's questions to a woken machine (command-line/HostAnswerSeam.h):
// TCP connections and a ping, on Linux.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "base/DiagnosticLine.h"
#include "command-line/HostAnswerSeam.h"
#include "command-line/Interrupt.h"
#include "linux/FileDescriptor.h"

namespace vekkar {
namespace {

using std::chrono::milliseconds;

sockaddr_in AddressOf(std::uint32_t address, std::uint16_t port) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(address);
    return to;
}

std::uint16_t Checksum(const unsigned char* data, std::size_t size) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2) sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
    if (size % 2) sum += static_cast<std::uint32_t>(data[size - 1] << 8);
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

// A socket for pings that this user may have: an ICMP datagram socket
// (net.ipv4.ping_group_range), else a raw one (CAP_NET_RAW); none else.
struct PingSocket {
    FileDescriptor fd;
    bool raw = false;
};

PingSocket OpenPingSocket() {
    PingSocket ping{FileDescriptor(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP)), false};
    if (!ping.fd.valid())
        ping = {FileDescriptor(::socket(AF_INET, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP)), true};
    return ping;
}

class LinuxAnswerWatch final : public AnswerWatch {
public:
    explicit LinuxAnswerWatch(std::function<void()> sendAgain)
        : sendAgain_(std::move(sendAgain)),
          terminal_(::isatty(STDERR_FILENO) == 1),
          canPing_(OpenPingSocket().fd.valid()) {
        CatchInterrupt();
    }
    ~LinuxAnswerWatch() override {
        if (progressShown_) (void)!::write(STDERR_FILENO, "\r\033[K", 4);
    }

    std::chrono::steady_clock::time_point Now() override { return std::chrono::steady_clock::now(); }

    std::optional<std::string> Ask(std::uint32_t address, milliseconds within) override {
        struct Question {
            FileDescriptor fd;
            std::uint16_t port;  // 0 for the ping
        };
        std::vector<Question> questions;
        for (const std::uint16_t port : kAnswerPorts) {
            FileDescriptor fd(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
            const sockaddr_in to = AddressOf(address, port);
            if (!fd.valid()) continue;
            if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) {
                return "TCP port " + std::to_string(port) + " accepted a connection";
            }
            if (errno == ECONNREFUSED) return Refused(port);
            if (errno == EINPROGRESS) questions.push_back({std::move(fd), port});
        }
        PingSocket ping = OpenPingSocket();
        if (ping.fd.valid() && SendPing(ping.fd.get(), address)) questions.push_back({std::move(ping.fd), 0});

        const auto deadline = Now() + within;
        while (!questions.empty() && !InterruptRequested()) {
            std::vector<pollfd> ready;
            for (const Question& q : questions)
                ready.push_back({q.fd.get(), static_cast<short>(q.port ? POLLOUT : POLLIN), 0});
            const auto left = std::chrono::ceil<milliseconds>(deadline - Now()).count();
            if (left <= 0) break;
            const int polled = ::poll(ready.data(), ready.size(), static_cast<int>(left));
            if (polled < 0 && errno == EINTR) continue;
            if (polled <= 0) break;
            for (std::size_t i = ready.size(); i-- > 0;) {
                if (ready[i].revents == 0) continue;
                Question& q = questions[i];
                if (q.port == 0) {
                    if (IsEchoReply(q.fd.get(), address, ping.raw)) return std::string("it answered a ping");
                    continue;
                }
                int error = 0;
                socklen_t length = sizeof error;
                ::getsockopt(q.fd.get(), SOL_SOCKET, SO_ERROR, &error, &length);
                if (error == 0) return "TCP port " + std::to_string(q.port) + " accepted a connection";
                if (error == ECONNREFUSED) return Refused(q.port);
                questions.erase(questions.begin() + static_cast<std::ptrdiff_t>(i));  // unreachable: no sign
            }
        }
        return std::nullopt;
    }

    void Pause(milliseconds time) override {
        if (!InterruptRequested()) ::poll(nullptr, 0, static_cast<int>(time.count()));
    }
    bool Interrupted() override { return InterruptRequested(); }
    void SendAgain() override { sendAgain_(); }
    void Progress(std::string_view line) override {
        if (!terminal_) return;
        std::string shown = ProgramLine(line);
        shown.pop_back();  // its line end: the next progress line goes over it
        const std::string text = "\r" + shown + "\033[K";
        progressShown_ = ::write(STDERR_FILENO, text.data(), text.size()) > 0 || progressShown_;
    }
    std::string WhatIsAsked() override {
        return canPing_ ? "TCP ports 22, 445, 3389 and 80, and a ping"
                        : "TCP ports 22, 445, 3389 and 80 (this user may not ping)";
    }

private:
    static std::string Refused(std::uint16_t port) {
        return "TCP port " + std::to_string(port) + " refused a connection, as a running host does";
    }

    bool SendPing(int fd, std::uint32_t address) {
        unsigned char packet[16] = {ICMP_ECHO,
                                    0,
                                    0,
                                    0,
                                    0x56,
                                    0x4B,
                                    static_cast<unsigned char>(++sequence_ >> 8),
                                    static_cast<unsigned char>(sequence_)};
        const std::uint16_t sum = Checksum(packet, sizeof packet);
        packet[2] = static_cast<unsigned char>(sum >> 8);
        packet[3] = static_cast<unsigned char>(sum);
        const sockaddr_in to = AddressOf(address, 0);
        return ::sendto(fd, packet, sizeof packet, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) > 0;
    }

    // An echo reply from `address` (a raw socket hears every ICMP message).
    static bool IsEchoReply(int fd, std::uint32_t address, bool raw) {
        unsigned char reply[1500];
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t got = ::recvfrom(fd, reply, sizeof reply, 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (got <= 0 || from.sin_addr.s_addr != htonl(address)) return false;
        std::size_t at = 0;
        if (raw) at = static_cast<std::size_t>(reply[0] & 0x0F) * 4;
        return static_cast<std::size_t>(got) > at && reply[at] == ICMP_ECHOREPLY;
    }

    std::function<void()> sendAgain_;
    bool terminal_;
    bool canPing_;
    bool progressShown_ = false;
    std::uint16_t sequence_ = 0;
};

}  // namespace

std::unique_ptr<AnswerWatch> SystemAnswerWatch(std::function<void()> sendAgain) {
    return std::make_unique<LinuxAnswerWatch>(std::move(sendAgain));
}

}  // namespace vekkar
