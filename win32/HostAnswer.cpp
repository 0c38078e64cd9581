// SPDX-License-Identifier: MIT
// The system's questions to a woken machine (command-line/HostAnswerSeam.h),
// on Windows: TCP connections with Winsock and a ping with IcmpSendEcho2.
// winsock2.h before windows.h, which would bring the old winsock.h.
#include <winsock2.h>
#include <ws2tcpip.h>
// and before the IP helper's API.
#include <iphlpapi.h>
// and that before the ICMP helper's, which uses its types.
#include <icmpapi.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/DiagnosticLine.h"
#include "command-line/HostAnswerSeam.h"
#include "command-line/Interrupt.h"
#include "win32/LoadLibraryOnce.h"
#include "win32/OwnedSocket.h"
#include "win32/WideText.h"
#include "win32/WinsockSession.h"

namespace vekkar {
namespace {

using std::chrono::milliseconds;

class WindowsAnswerWatch final : public AnswerWatch {
public:
    explicit WindowsAnswerWatch(std::function<void()> sendAgain) : sendAgain_(std::move(sendAgain)) {
        LoadLibraryOnce(L"iphlpapi.dll");
        DWORD mode = 0;
        console_ = GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
        CatchInterrupt();
    }
    ~WindowsAnswerWatch() override {
        if (progressShown_) WriteConsoleLine(L"\r" + std::wstring(79, L' ') + L"\r");
    }

    std::chrono::steady_clock::time_point Now() override { return std::chrono::steady_clock::now(); }

    std::optional<std::string> Ask(std::uint32_t address, milliseconds within) override {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(address);
        struct Question {
            OwnedSocket socket;
            std::uint16_t port;
        };
        std::vector<Question> questions;
        for (const std::uint16_t port : kAnswerPorts) {
            OwnedSocket s(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
            if (!s.valid()) continue;
            u_long nonBlocking = 1;
            ioctlsocket(s.get(), FIONBIO, &nonBlocking);
            to.sin_port = htons(port);
            if (::connect(s.get(), reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) return Accepted(port);
            if (WSAGetLastError() == WSAECONNREFUSED) return Refused(port);
            if (WSAGetLastError() == WSAEWOULDBLOCK) questions.push_back({std::move(s), port});
        }
        const auto deadline = Now() + within;
        // A ping answers within a quarter of the round, or not at all.
        if (const HANDLE icmp = IcmpCreateFile(); icmp != INVALID_HANDLE_VALUE) {
            char request[16] = "vekkar-wake";
            std::vector<unsigned char> reply(sizeof(ICMP_ECHO_REPLY) + sizeof request + 8);
            const DWORD answers = IcmpSendEcho2(icmp, nullptr, nullptr, nullptr, htonl(address), request,
                                                sizeof request, nullptr, reply.data(), static_cast<DWORD>(reply.size()),
                                                static_cast<DWORD>(std::max<long long>(within.count() / 4, 1)));
            IcmpCloseHandle(icmp);
            if (answers > 0 && reinterpret_cast<ICMP_ECHO_REPLY*>(reply.data())->Status == IP_SUCCESS) {
                return std::string("it answered a ping");
            }
        }
        while (!questions.empty() && !InterruptRequested()) {
            const auto left = std::chrono::ceil<milliseconds>(deadline - Now()).count();
            if (left <= 0) break;
            fd_set writable, failed;
            FD_ZERO(&writable);
            FD_ZERO(&failed);
            for (const Question& q : questions) {
                FD_SET(q.socket.get(), &writable);
                FD_SET(q.socket.get(), &failed);
            }
            // In slices, so that Ctrl+C ends the wait at once.
            const long slice = static_cast<long>(std::min<long long>(left, 100));
            timeval bound{0, slice * 1000};
            if (select(0, nullptr, &writable, &failed, &bound) <= 0) continue;
            for (std::size_t i = questions.size(); i-- > 0;) {
                const Question& q = questions[i];
                if (FD_ISSET(q.socket.get(), &writable)) return Accepted(q.port);
                if (!FD_ISSET(q.socket.get(), &failed)) continue;
                int error = 0;
                int length = sizeof error;
                getsockopt(q.socket.get(), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length);
                if (error == WSAECONNREFUSED) return Refused(q.port);
                questions.erase(questions.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        return std::nullopt;
    }

    void Pause(milliseconds time) override {
        const auto until = Now() + time;
        while (!InterruptRequested() && Now() < until) Sleep(50);
    }
    bool Interrupted() override { return InterruptRequested(); }
    void SendAgain() override { sendAgain_(); }
    void Progress(std::string_view line) override {
        if (!console_) return;
        std::wstring text = Widen(ProgramLine(line));
        while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
        if (text.size() < 79) text.append(79 - text.size(), L' ');
        progressShown_ = WriteConsoleLine(L"\r" + text) || progressShown_;
    }
    std::string WhatIsAsked() override { return "TCP ports 22, 445, 3389 and 80, and a ping"; }

private:
    static std::string Accepted(std::uint16_t port) {
        return "TCP port " + std::to_string(port) + " accepted a connection";
    }
    static std::string Refused(std::uint16_t port) {
        return "TCP port " + std::to_string(port) + " refused a connection, as a running host does";
    }
    static bool WriteConsoleLine(const std::wstring& text) {
        DWORD written = 0;
        return WriteConsoleW(GetStdHandle(STD_ERROR_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written,
                             nullptr) != 0;
    }

    std::function<void()> sendAgain_;
    WinsockSession winsock_;  // ready before the constructor's body loads the IP helper
    bool console_ = false;
    bool progressShown_ = false;
};

}  // namespace

std::unique_ptr<AnswerWatch> SystemAnswerWatch(std::function<void()> sendAgain) {
    return std::make_unique<WindowsAnswerWatch>(std::move(sendAgain));
}

}  // namespace vekkar
