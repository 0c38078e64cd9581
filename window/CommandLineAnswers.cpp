// SPDX-License-Identifier: MIT
#include "window/CommandLineAnswers.h"

#include "base/CommandLine.h"
#include "base/DiagnosticLine.h"
#include "settings/SettingsFileSeam.h"

namespace vekkar {
namespace {

// WriteAnswer gives an empty string on success, or else a reason, which goes to the diagnostic
// line and turns the exit status into kExitFailed.
int Answer(const std::string& text) {
    const std::string why = WriteAnswer(text);
    if (why.empty()) return kExitSent;
    WriteDiagnosticLine("write error", why);
    return kExitFailed;
}

}  // namespace

std::optional<int> AnswerCommandLine(std::span<const std::string_view> arguments, std::string_view version,
                                     std::string_view manual,
                                     const std::function<void(const WakeCommandOutcome&)>& showBox) {
    // Every action except Wake returns inside the switch. Window gives nothing, so the caller
    // opens the window.
    const CommandLine line = ParseCommandLine(arguments);
    switch (line.action) {
        case CommandLine::Action::Window: return std::nullopt;
        case CommandLine::Action::Version: return Answer(VersionText(version));
        case CommandLine::Action::Help: return Answer(HelpText(manual));
        case CommandLine::Action::UsageError:
            // Whatever WriteLineIfReady does, the status is kExitUsage.
            WriteLineIfReady(StandardStream::Error, UsageErrorText(line.usageError));
            return kExitUsage;
        case CommandLine::Action::Wake: break;
    }
    const WakeCommandOutcome outcome = RunWakeCommand(line.mac, SettingsFilePath());
    // A box waits on a person: only where the command line asks for one.
    if (outcome.status != kExitSent && line.box && showBox) showBox(outcome);
    return outcome.status;
}

}  // namespace vekkar
