// SPDX-License-Identifier: MIT
#pragma once
// After the wake-up, watching the woken machine's address until it
// answers: any sign of a live host that needs no privilege (a TCP
// connection accepted or refused on a usual port, a ping's reply where
// this user may ping), once a second, within a bound. The rule here; the
// system's questions behind AnswerWatch (command-line/HostAnswerSeam.h).

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vekkar {

// The ports asked, in order: ssh, SMB, RDP, HTTP.
inline constexpr std::uint16_t kAnswerPorts[] = {22, 445, 3389, 80};
inline constexpr int kExitNoAnswer = 3;
inline constexpr int kExitInterrupted = 130;  // as a shell reports SIGINT

class AnswerWatch {
public:
    virtual ~AnswerWatch() = default;
    virtual std::chrono::steady_clock::time_point Now() = 0;
    // One round of questions to `address` (host byte order), each within
    // `within`: how it answered ("TCP port 22 accepted a connection"), or
    // nothing. Returns early, with nothing, on Ctrl+C.
    virtual std::optional<std::string> Ask(std::uint32_t address, std::chrono::milliseconds within) = 0;
    // Waits `time`, or less on Ctrl+C.
    virtual void Pause(std::chrono::milliseconds time) = 0;
    virtual bool Interrupted() = 0;
    // The wake-up once more; its failure is told by it.
    virtual void SendAgain() = 0;
    // The progress line, where standard error is a terminal (else nothing).
    virtual void Progress(std::string_view line) = 0;
    // What a round asks: "TCP ports 22, 445, 3389 and 80, and a ping".
    virtual std::string WhatIsAsked() = 0;
};

struct WaitPlan {
    std::uint32_t address = 0;
    std::chrono::seconds within{120};
    std::optional<std::chrono::seconds> again;  // the wake-up again at most this often
};

struct WaitOutcome {
    enum class Kind { Answered, NoAnswer, Interrupted };
    Kind kind = Kind::NoAnswer;
    std::chrono::seconds after{0};  // from the start of the wait, rounded up
    std::string how;                // Answered: how
    int sentAgain = 0;
};

WaitOutcome WaitForAnswer(AnswerWatch& watch, const WaitPlan& plan);

}  // namespace vekkar
