// SPDX-License-Identifier: MIT
// vekkar-wake --wait and --listen, without the system: their options, the
// addresses they read, the frames they recognise, and the wait's rule over
// a stand-in system with a clock of its own.
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "command-line/CommandLine.h"
#include "command-line/Ipv4Text.h"
#include "command-line/WaitForAnswer.h"
#include "tests/support/GoldenFrame.h"
#include "wake/HeardFrame.h"

namespace vekkar {
namespace {

using namespace std::chrono_literals;

TEST(WaitOptions, EachFormAndEachUsageError) {
    using Action = CommandLine::Action;
    const struct {
        std::vector<std::string_view> arguments;
        Action action;
        std::optional<int> wait, again, forTime;
        std::optional<std::string> ip, mac;
        std::string usageError;
    } cases[] = {
        {{"--wait"}, Action::Wake, 120, {}, {}, {}, {}, ""},
        {{"--wait=30", "nas"}, Action::Wake, 30, {}, {}, {}, "nas", ""},
        {{"--wait", "--ip", "192.0.2.2", "--again=10"}, Action::Wake, 120, 10, {}, "192.0.2.2", {}, ""},
        {{"--ip=10.0.0.1", "--wait=1"}, Action::Wake, 1, {}, {}, "10.0.0.1", {}, ""},
        {{"--wait=86400"}, Action::Wake, 86400, {}, {}, {}, {}, ""},
        {{"--listen"}, Action::Listen, {}, {}, {}, {}, {}, ""},
        {{"--listen", "--for=5"}, Action::Listen, {}, {}, 5, {}, {}, ""},
        {{"--wait=0"},
         Action::UsageError,
         {},
         {},
         {},
         {},
         {},
         "--wait takes a whole number of seconds from 1 to 86400"},
        {{"--wait=86401"},
         Action::UsageError,
         {},
         {},
         {},
         {},
         {},
         "--wait takes a whole number of seconds from 1 to 86400"},
        {{"--wait=1s"},
         Action::UsageError,
         {},
         {},
         {},
         {},
         {},
         "--wait takes a whole number of seconds from 1 to 86400"},
        {{"--wait", "--again=-1"},
         Action::UsageError,
         {},
         {},
         {},
         {},
         {},
         "--again takes a whole number of seconds from 1 to 86400"},
        {{"--ip", "192.0.2.2"}, Action::UsageError, {}, {}, {}, {}, {}, "--ip and --again go with --wait"},
        {{"--again=5"}, Action::UsageError, {}, {}, {}, {}, {}, "--ip and --again go with --wait"},
        {{"--wait", "--ip"}, Action::UsageError, {}, {}, {}, {}, {}, "--ip needs an address"},
        {{"--for=5"}, Action::UsageError, {}, {}, {}, {}, {}, "--for goes with --listen"},
        {{"--listen", "nas"},
         Action::UsageError,
         {},
         {},
         {},
         {},
         {},
         "--listen sends nothing: it takes no MAC address and no --wait"},
        {{"--listen", "--wait"},
         Action::UsageError,
         {},
         {},
         {},
         {},
         {},
         "--listen sends nothing: it takes no MAC address and no --wait"},
        {{"--", "--wait"}, Action::Wake, {}, {}, {}, {}, "--wait", ""},  // after "--", a MAC text
    };
    for (const auto& c : cases) {
        const CommandLine line = ParseWakeCommandLine(c.arguments);
        const std::string what = c.arguments.empty() ? "" : std::string(c.arguments[0]);
        EXPECT_EQ(line.action, c.action) << what;
        EXPECT_EQ(line.usageError, c.usageError) << what;
        if (line.action == Action::UsageError) continue;
        EXPECT_EQ(line.waitSeconds, c.wait) << what;
        EXPECT_EQ(line.againSeconds, c.again) << what;
        EXPECT_EQ(line.forSeconds, c.forTime) << what;
        EXPECT_EQ(line.ip, c.ip) << what;
        EXPECT_EQ(line.mac, c.mac) << what;
    }
}

TEST(Ipv4Text, AsTheFieldWritesItAndAsTyped) {
    const struct {
        const char* text;
        std::optional<std::uint32_t> address;
    } cases[] = {
        {"192.168.001.010", 0xC0A8010A},  // leading zeros are decimal
        {"192.168.  1. 10", 0xC0A8010A},
        {"10.0.0.1", 0x0A000001},
        {"255.255.255.255", 0xFFFFFFFF},
        {"000.000.000.000", std::nullopt},  // the field's "no address"
        {"   .   .   .   ", std::nullopt},
        {"192.168.1", std::nullopt},
        {"192.168.1.1.1", std::nullopt},
        {"256.1.1.1", std::nullopt},
        {"1.2.3.4x", std::nullopt},
        {"1.2.3.0004", std::nullopt},
        {"", std::nullopt},
        {"nas.local", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadIpv4Text(c.text), c.address) << c.text;
    EXPECT_EQ(Ipv4Text(0xC0A8010A), "192.168.1.10");
}

std::vector<std::uint8_t> Common(const std::array<std::uint8_t, 6>& mac) {
    std::vector<std::uint8_t> bytes(6, 0xFF);
    for (int i = 0; i < 16; ++i) bytes.insert(bytes.end(), mac.begin(), mac.end());
    return bytes;
}

TEST(HeardFrame, EachFormAndNone) {
    const std::array<std::uint8_t, 6> mac{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    const std::vector<std::uint8_t> vekkar = test_support::GoldenFrameBytes();
    std::vector<std::uint8_t> password = Common(mac);
    password.insert(password.end(), {1, 2, 3, 4, 5, 6});  // a SecureOn password after it
    std::vector<std::uint8_t> altered = vekkar;
    altered.back() ^= 1;  // the sequence whole, the trailer not Vekkar's
    std::vector<std::uint8_t> broken = Common(mac);
    broken[50] ^= 1;
    std::vector<std::uint8_t> tooShort = Common(mac);
    tooShort.pop_back();
    const struct {
        const char* what;
        std::vector<std::uint8_t> payload;
        std::optional<HeardFrame::Form> form;
    } cases[] = {
        {"Vekkar's", vekkar, HeardFrame::Form::Vekkar},
        {"the common one", Common(mac), HeardFrame::Form::Common},
        {"with a password", password, HeardFrame::Form::Other},
        {"116 bytes, not Vekkar's trailer", altered, HeardFrame::Form::Other},
        {"a copy broken", broken, std::nullopt},
        {"too short", tooShort, std::nullopt},
        {"nothing", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto heard = ReadHeardFrame(c.payload);
        ASSERT_EQ(heard.has_value(), c.form.has_value()) << c.what;
        if (!heard) continue;
        EXPECT_EQ(heard->form, *c.form) << c.what;
        EXPECT_EQ(MacText(heard->mac), "00:1A:2B:3C:4D:5E") << c.what;
    }
    EXPECT_EQ(FormText(HeardFrame::Form::Vekkar, 116), "Vekkar's 116-byte frame");
    EXPECT_EQ(FormText(HeardFrame::Form::Other, 108), "a wake sequence in 108 bytes");
}

// A system whose clock moves only as the wait uses it: each round takes
// `roundTakes`, and the host answers at round `answersAt` (none for never).
class FakeWatch final : public AnswerWatch {
public:
    std::chrono::steady_clock::time_point now{};
    std::chrono::milliseconds roundTakes{200};
    std::optional<int> answersAt;
    std::optional<int> interruptAt;
    int rounds = 0, sent = 0;
    std::vector<std::string> progress;

    std::chrono::steady_clock::time_point Now() override { return now; }
    std::optional<std::string> Ask(std::uint32_t, std::chrono::milliseconds within) override {
        ++rounds;
        now += std::min(roundTakes, within);
        if (interruptAt && rounds >= *interruptAt) interrupted_ = true;
        if (answersAt && rounds >= *answersAt) return std::string("TCP port 22 accepted a connection");
        return std::nullopt;
    }
    void Pause(std::chrono::milliseconds time) override { now += time; }
    bool Interrupted() override { return interrupted_; }
    void SendAgain() override { ++sent; }
    void Progress(std::string_view line) override { progress.emplace_back(line); }
    std::string WhatIsAsked() override { return "TCP ports"; }

private:
    bool interrupted_ = false;
};

TEST(WaitForAnswer, OnceASecondUntilItAnswersOrTimeIsUp) {
    struct Case {
        const char* what;
        std::optional<int> answersAt, interruptAt;
        std::chrono::seconds within;
        std::optional<std::chrono::seconds> again;
        WaitOutcome::Kind kind;
        int rounds, sent;
        std::chrono::seconds after;
    } cases[] = {
        {"answers at once", 1, {}, 120s, {}, WaitOutcome::Kind::Answered, 1, 0, 1s},
        {"answers in the third second", 3, {}, 120s, {}, WaitOutcome::Kind::Answered, 3, 0, 3s},
        {"never, within 5 s", {}, {}, 5s, {}, WaitOutcome::Kind::NoAnswer, 5, 0, 5s},
        {"never, the wake-up again every 2 s", {}, {}, 5s, 2s, WaitOutcome::Kind::NoAnswer, 5, 2, 5s},
        {"Ctrl+C in the second round", {}, 2, 120s, {}, WaitOutcome::Kind::Interrupted, 2, 0, 2s},
    };
    for (const Case& c : cases) {
        FakeWatch watch;
        watch.answersAt = c.answersAt;
        watch.interruptAt = c.interruptAt;
        WaitPlan plan;
        plan.address = 0xC0000202;
        plan.within = c.within;
        plan.again = c.again;
        const WaitOutcome outcome = WaitForAnswer(watch, plan);
        EXPECT_EQ(outcome.kind, c.kind) << c.what;
        EXPECT_EQ(watch.rounds, c.rounds) << c.what;
        EXPECT_EQ(watch.sent, c.sent) << c.what;
        EXPECT_EQ(outcome.sentAgain, c.sent) << c.what;
        EXPECT_EQ(outcome.after, c.after) << c.what;
        if (c.kind == WaitOutcome::Kind::Answered) {
            EXPECT_EQ(outcome.how, "TCP port 22 accepted a connection");
        }
        ASSERT_FALSE(watch.progress.empty()) << c.what;
        EXPECT_EQ(watch.progress.front(),
                  "waiting for 192.0.2.2: 0 s of " + std::to_string(c.within.count()) + ", asking TCP ports")
            << c.what;
    }
}

// A slow network (a round that takes its whole second) never makes the
// wait longer than its bound.
TEST(WaitForAnswer, SlowRoundsKeepTheBound) {
    FakeWatch watch;
    watch.roundTakes = 5000ms;
    WaitPlan plan;
    plan.address = 1;
    plan.within = 3s;
    const WaitOutcome outcome = WaitForAnswer(watch, plan);
    EXPECT_EQ(outcome.kind, WaitOutcome::Kind::NoAnswer);
    EXPECT_EQ(outcome.after, 3s);
}

}  // namespace
}  // namespace vekkar
