// SPDX-License-Identifier: MIT
#pragma once
// The seam of waiting for the woken machine and of listening for wake
// frames: what each system's side (linux/, win32/) implements for them,
// and nothing else.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "command-line/WaitForAnswer.h"

namespace vekkar {

// The system's AnswerWatch: a round makes a non-blocking TCP connection to
// each of kAnswerPorts and, where this user may (Linux: an ICMP datagram
// socket within net.ipv4.ping_group_range, or a raw one with the
// capability; Windows: IcmpSendEcho2), sends one echo request, and waits
// for the first sign of the host. Ctrl+C (SIGINT; the console's Ctrl+C) is
// caught from here on and ends the wait. `sendAgain` is the wake-up.
std::unique_ptr<AnswerWatch> SystemAnswerWatch(std::function<void()> sendAgain);

struct HeardDatagram {
    std::string from;     // the sender's address ("192.0.2.1"), or its MAC for a raw frame
    std::string link;     // the link it came in on, where the system tells
    std::string through;  // "UDP port 2050", "ethertype 0x0842"
    std::vector<std::uint8_t> payload;
};

enum class ListenEnd { TimeUp, Interrupted, NothingToListenOn };

// Listens on UDP ports 2050, 9 and 7 of every address and, where this user
// may (Linux: a packet socket with the capability), for raw frames of
// ethertype 0x0842; hands each datagram to `heard`. Never answers or
// forwards anything. What cannot be listened on is named to `refused`
// ("UDP port 7: bind: Permission denied") and the rest still listen; until
// `forTime` passes, or Ctrl+C.
ListenEnd ListenForWakeFrames(std::optional<std::chrono::seconds> forTime,
                              const std::function<void(const HeardDatagram&)>& heard,
                              const std::function<void(const std::string&)>& refused);

}  // namespace vekkar
