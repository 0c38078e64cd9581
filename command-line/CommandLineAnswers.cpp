// SPDX-License-Identifier: MIT
#include "command-line/CommandLineAnswers.h"

#include "base/DiagnosticLine.h"
#include "settings/SettingsFileSeam.h"

namespace vekkar {
namespace {

// WriteAnswer returns an empty reason when the text was written. Otherwise the reason goes to
// standard error as a "write error", and the status is 1 rather than 0.
int Answer(const std::string& text) {
    const std::string why = WriteAnswer(text);
    if (why.empty()) return kExitSent;
    WriteDiagnosticLine("write error", why);
    return kExitFailed;
}

}  // namespace

std::optional<int> AnswerCommandLine(const CommandLine& line, std::string_view version, std::string_view help,
                                     const std::function<void(const WakeCommandOutcome&)>& showBox) {
    // No default case, so each Action is handled here; Window and Listen return nothing and are
    // left to the caller.
    switch (line.action) {
        case CommandLine::Action::Window: return std::nullopt;
        case CommandLine::Action::Version: return Answer(VersionText(version));
        case CommandLine::Action::Help: return Answer(std::string(help));
        case CommandLine::Action::UsageError:
            // The usage error goes to standard error, and the status is 2 whether or not the write
            // succeeded.
            WriteLineIfReady(StandardStream::Error, UsageErrorText(line.usageError));
            return kExitUsage;
        case CommandLine::Action::Listen: return std::nullopt;  // vekkar-wake's own (WaitCommand.h)
        case CommandLine::Action::Wake: break;
    }
    // An empty `mac` asks RunWakeCommand for the MAC saved in the settings file at
    // SettingsFilePath().
    const WakeCommandOutcome outcome = RunWakeCommand(line.mac, SettingsFilePath());
    // A box waits on a person: only where the command line asks for one.
    if (outcome.status != kExitSent && line.box && showBox) showBox(outcome);
    return outcome.status;
}

}  // namespace vekkar
