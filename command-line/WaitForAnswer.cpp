// SPDX-License-Identifier: MIT
#include "command-line/WaitForAnswer.h"

#include <algorithm>

#include "command-line/Ipv4Text.h"

namespace vekkar {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr milliseconds kRound{1000};

seconds RoundedUp(std::chrono::steady_clock::duration d) { return std::chrono::ceil<seconds>(d); }

}  // namespace

WaitOutcome WaitForAnswer(AnswerWatch& watch, const WaitPlan& plan) {
    WaitOutcome outcome;
    const auto start = watch.Now();
    auto sent = start;
    const std::string address = Ipv4Text(plan.address);
    for (;;) {
        const auto elapsed = watch.Now() - start;
        if (watch.Interrupted()) {
            outcome.kind = WaitOutcome::Kind::Interrupted;
            break;
        }
        if (elapsed >= plan.within) break;
        watch.Progress("waiting for " + address + ": " +
                       std::to_string(std::chrono::duration_cast<seconds>(elapsed).count()) + " s of " +
                       std::to_string(plan.within.count()) + ", asking " + watch.WhatIsAsked());
        const auto round = watch.Now();
        const auto left = std::chrono::duration_cast<milliseconds>(plan.within - elapsed);
        if (auto how = watch.Ask(plan.address, std::clamp(left, milliseconds(1), kRound))) {
            outcome.kind = WaitOutcome::Kind::Answered;
            outcome.how = std::move(*how);
            break;
        }
        if (watch.Interrupted()) continue;
        if (plan.again && watch.Now() - sent >= *plan.again) {
            watch.SendAgain();
            ++outcome.sentAgain;
            sent = watch.Now();
        }
        const auto spent = watch.Now() - round;
        if (spent < kRound) watch.Pause(std::chrono::duration_cast<milliseconds>(kRound - spent));
    }
    outcome.after = RoundedUp(watch.Now() - start);
    return outcome;
}

}  // namespace vekkar
