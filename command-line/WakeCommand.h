// SPDX-License-Identifier: MIT
#pragma once
// `vekkar --wake [MAC]` and `vekkar-wake [MAC]`: the window's wake-up
// without the window, for a shortcut, a script or a timer. The MAC is read as the MAC field reads
// it, and the datagram and its links are the window's (SendWakeFrame);
// without a MAC, the one the window would load (LoadRememberedTexts),
// read only. Nothing is written to the settings file.

#include <optional>
#include <string>
#include <string_view>

namespace vekkar {

// A wake-up without a MAC, where the settings file could not be read.
inline constexpr std::string_view kLoadFailedMessage = "The saved MAC address could not be read.";

// A wake-up without a MAC where no MAC address is saved: the file the
// window would save to for this user, or none where the user has no file
// of their own (neither XDG_CONFIG_HOME nor HOME is an absolute path). In lower case,
// for a line after "<program>: "; Sentence() makes it a box's text.
std::string NoSavedMacMessage(const std::optional<std::string>& path);

// The file a save of the window's goes to for this user: a distribution's
// build saves to the user's own copy, never to the system-wide defaults it
// reads (none where the user has no store); otherwise the file a load
// reads, the copy where there is one.
std::optional<std::string> WhereTheWindowSaves(const std::optional<std::string>& settingsPath);

// "no MAC ..." as a sentence: its first letter upper case, a full stop.
std::string Sentence(std::string text);

struct WakeCommandOutcome {
    int status = 0;       // kExitSent, kExitFailed (also a load that failed), or kExitUsage for no saved MAC
    std::string message;  // where it failed, what the window's box says
    std::string detail;   // and under it (a failed wake-up's reason)
};

// Writes what the window writes: on a failed wake-up "There was an error"
// on standard output and its reason on standard error; where no MAC is
// saved, "<program>: no MAC address is saved in <the file the window would
// save to for this user>" on standard error (the box's text is that as a
// sentence). Nothing on success.
WakeCommandOutcome RunWakeCommand(const std::optional<std::string>& mac,
                                  const std::optional<std::string>& settingsPath);

}  // namespace vekkar
