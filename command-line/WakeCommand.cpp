// SPDX-License-Identifier: MIT
#include "command-line/WakeCommand.h"

#include "base/DiagnosticLine.h"
#include "command-line/CommandLine.h"
#include "settings/RememberedTexts.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsStoreSeam.h"
#include "wake/FailureLine.h"
#include "wake/SendWakeFrame.h"

namespace vekkar {

std::optional<std::string> WhereTheWindowSaves(const std::optional<std::string>& settingsPath) {
    if (!settingsPath) return std::string("the settings file");
    const SettingsPlaces places = SettingsPlacesFor(*settingsPath);
    if (places.besideIsSystemDefaults) return places.perUser;
    return CurrentSettingsFile(places);
}

std::string NoSavedMacMessage(const std::optional<std::string>& path) {
    if (!path)
        return "no MAC address is saved: neither XDG_CONFIG_HOME nor HOME is set to an absolute path (a relative "
               "one is ignored), so this user has no settings file";
    return "no MAC address is saved in " + *path;
}

std::string Sentence(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    if (!text.empty() && text.back() != '.') text += '.';
    return text;
}

WakeCommandOutcome RunWakeCommand(const std::optional<std::string>& mac,
                                  const std::optional<std::string>& settingsPath) {
    std::string loadFailure;
    const std::string text = mac ? *mac : LoadRememberedTexts(settingsPath, loadFailure).mac;
    // The file is there but could not be read: a failure (its line is
    // written), not "nothing saved".
    if (!loadFailure.empty()) return {kExitFailed, std::string(kLoadFailedMessage), loadFailure};
    if (text.empty()) {
        const std::string message = NoSavedMacMessage(WhereTheWindowSaves(settingsPath));
        WriteLineIfReady(StandardStream::Error, ProgramLine(message));
        return {kExitUsage, Sentence(message), {}};
    }
    std::string reason;
    if (SendWakeFrame(text, reason) == WakeOutcome::Sent) return {kExitSent, {}, {}};
    return {kExitFailed, std::string(kFailureMessage), reason};
}

}  // namespace vekkar
