// SPDX-License-Identifier: MIT
#include "command-line/WaitCommand.h"

#include <algorithm>
#include <ctime>

#include "base/DiagnosticLine.h"
#include "base/StandardStreamsSeam.h"
#include "command-line/HostAnswerSeam.h"
#include "command-line/Ipv4Text.h"
#include "command-line/WakeCommand.h"
#include "settings/RememberedTexts.h"
#include "wake/HeardFrame.h"
#include "wake/NetworkLinksSeam.h"

namespace vekkar {
namespace {

int UsageLine(const std::string& message) {
    WriteLineIfReady(StandardStream::Error, ProgramLine(message));
    return kExitUsage;
}

std::string Now() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

}  // namespace

int RunWaitCommand(const CommandLine& line, const std::optional<std::string>& settingsPath) {
    std::string given = line.ip.value_or("");
    if (!line.ip) {
        std::string loadFailure;
        given = LoadRememberedTexts(settingsPath, loadFailure).ip;
        if (!loadFailure.empty()) return kExitFailed;  // its line is written
    }
    const std::optional<std::uint32_t> address = ReadIpv4Text(given);
    if (!address) {
        if (line.ip) return UsageLine("--ip was given '" + Shortened(given, 80) + "', which is no IPv4 address");
        const std::optional<std::string> file = WhereTheWindowSaves(settingsPath);
        return UsageLine("no IP address to wait for is saved" + (file ? " in " + *file : std::string()) +
                         "; give one with --ip");
    }
    // Made before the wake-up goes, so that Ctrl+C is caught from the first
    // datagram on (a script's background job starts with SIGINT ignored).
    std::unique_ptr<AnswerWatch> watch;
    try {
        watch = SystemAnswerWatch([&] { RunWakeCommand(line.mac, settingsPath); });
    } catch (const std::exception& failure) {
        WriteDiagnosticLine("wait", failure.what());  // Windows: a system DLL that could not be loaded
        return kExitFailed;
    }
    const WakeCommandOutcome woken = RunWakeCommand(line.mac, settingsPath);
    if (woken.status != kExitSent) return woken.status;

    WaitPlan plan;
    plan.address = *address;
    plan.within = std::chrono::seconds(line.waitSeconds.value_or(kDefaultWaitSeconds));
    if (line.againSeconds) plan.again = std::chrono::seconds(*line.againSeconds);
    const WaitOutcome outcome = WaitForAnswer(*watch, plan);
    const std::string host = Ipv4Text(*address);
    const std::string after = std::to_string(outcome.after.count()) + " s";
    switch (outcome.kind) {
        case WaitOutcome::Kind::Answered:
            WriteLineIfReady(StandardStream::Error,
                             ProgramLine(host + " answered after " + after + ": " + outcome.how));
            return kExitSent;
        case WaitOutcome::Kind::Interrupted:
            WriteLineIfReady(StandardStream::Error, ProgramLine("stopped waiting for " + host + " after " + after));
            return kExitInterrupted;
        case WaitOutcome::Kind::NoAnswer: break;
    }
    WriteLineIfReady(StandardStream::Error,
                     ProgramLine(host + " did not answer within " + std::to_string(plan.within.count()) + " s (asked " +
                                 watch->WhatIsAsked() + " once a second)"));
    return kExitNoAnswer;
}

int RunListenCommand(const CommandLine& line) {
    std::vector<NetworkLink> links;
    try {
        links = ListNetworkLinks();
    } catch (const std::exception& failure) {
        WriteDiagnosticLine("listen", failure.what());  // only this machine's cards go unnamed
    }
    const auto owner = [&](const std::array<std::uint8_t, 6>& mac) -> std::string {
        const auto found = std::find_if(links.begin(), links.end(),
                                        [&](const NetworkLink& l) { return l.hasAddress && l.address == mac; });
        return found == links.end() ? "for another machine" : "this machine's " + found->name;
    };
    const auto heard = [&](const HeardDatagram& d) {
        std::string text =
            Now() + " from " + d.from + (d.link.empty() ? "" : " on " + d.link) + ", " + d.through + ": ";
        if (const auto frame = ReadHeardFrame(d.payload)) {
            text += "wakes " + MacText(frame->mac) + " (" + owner(frame->mac) + "), " +
                    FormText(frame->form, d.payload.size());
        } else {
            text += "no wake sequence in " + std::to_string(d.payload.size()) + " bytes";
        }
        WriteAnswer(text + "\n");
    };
    const auto refused = [](const std::string& why) { WriteDiagnosticLine("not listening", why); };
    const std::optional<std::chrono::seconds> forTime =
        line.forSeconds ? std::optional(std::chrono::seconds(*line.forSeconds)) : std::nullopt;
    switch (ListenForWakeFrames(forTime, heard, refused)) {
        case ListenEnd::TimeUp: return kExitSent;
        case ListenEnd::Interrupted: return kExitInterrupted;
        case ListenEnd::NothingToListenOn: break;
    }
    return kExitFailed;
}

}  // namespace vekkar
