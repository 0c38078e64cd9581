// SPDX-License-Identifier: MIT
#include "window/WakeCommand.h"

#include "base/CommandLine.h"
#include "base/DiagnosticLine.h"
#include "settings/RememberedTexts.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsStoreSeam.h"
#include "wake/SendWakeFrame.h"
#include "window/Messages.h"

namespace vekkar {

WakeCommandOutcome RunWakeCommand(const std::optional<std::string>& mac,
                                  const std::optional<std::string>& settingsPath) {
    std::string loadFailure;
    const std::string text = mac ? *mac : LoadRememberedTexts(settingsPath, loadFailure).mac;
    // The file is there but could not be read: a failure (its line is
    // written), not "nothing saved".
    if (!loadFailure.empty()) return {kExitFailed, std::string(kLoadFailedMessage), loadFailure};
    if (text.empty()) {
        const std::string path =
            settingsPath ? CurrentSettingsFile(SettingsPlacesFor(*settingsPath)) : std::string("the settings file");
        const std::string message = NoSavedMacMessage(path);
        std::string line = "vekkar: ";
        AppendEscaped(line, message);
        WriteLineIfReady(StandardStream::Error, line + "\n");
        return {kExitUsage, message, {}};
    }
    std::string reason;
    if (SendWakeFrame(text, reason) == WakeOutcome::Sent) return {kExitSent, {}, {}};
    return {kExitFailed, std::string(kWakeFailedMessage), reason};
}

}  // namespace vekkar
