// SPDX-License-Identifier: MIT
#pragma once
// The window's two remembered texts and their place in the settings file:
// section "basic", keys "IPAdress" (default "000.000.000.000") and
// "MACAdress" (default the empty text). The window only hands its field
// texts over; the texts are bytes, kept exactly as they are.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "settings/SettingsFile.h"

namespace vekkar {

inline constexpr std::string_view kSettingsSection = "basic";
inline constexpr std::string_view kIpKey = "IPAdress";
inline constexpr std::string_view kIpDefault = "000.000.000.000";
inline constexpr std::string_view kMacKey = "MACAdress";
inline constexpr std::string_view kMacDefault = "";

struct RememberedTexts {
    std::string ip;
    std::string mac;
};

// A save that did not reach the file. Path() is the file that could not
// be written (none where no path can be named); Failure() says why. What
// the user reads is the window's to say (window/Messages.h).
class SettingsFileError : public std::runtime_error {
public:
    SettingsFileError(const std::optional<std::string>& path, FileFailure failure);
    const std::optional<std::string>& Path() const noexcept { return path_; }
    const FileFailure& Failure() const noexcept { return failure_; }

private:
    std::optional<std::string> path_;
    FileFailure failure_;
};

// One read of the file (the user's own copy where there is one, see
// SettingsStore): each key's value, or its default when the key, the
// section or a readable file is missing (see ReadSettingsFile), or when
// there is no settings path. Never fails and writes nothing.
RememberedTexts LoadRememberedTexts(const std::optional<std::string>& settingsPath);
// The same, giving in `failure`, where the file is there but could not be
// read, its path and why (as written to standard error); else empty.
RememberedTexts LoadRememberedTexts(const std::optional<std::string>& settingsPath, std::string& failure);

// One read, both edits, one replacement of the file (see
// ReplaceSettingsFile); where the place beside the program refuses the
// user, the replacement goes to the user's own copy instead, started from
// the text just read. Throws SettingsFileError when the file cannot be
// replaced (then nothing is written), when the IP text cannot stand on one
// line (nothing is written either), or when only the MAC text cannot (the
// IP text is saved, then the failure is thrown). Before it throws, the
// reason goes to standard error ("vekkar: save failed: <reason>").
void SaveRememberedTexts(const std::optional<std::string>& settingsPath, const RememberedTexts& texts);

}  // namespace vekkar
