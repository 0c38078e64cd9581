#pragma once
// The window's two remembered texts and their place in the settings file:
// section "basic", keys "IPAdress" (default "000.000.000.000") and
// "MACAdress" (default the empty text). The window only hands its field
// texts over; the texts are bytes, kept exactly as they are.

#include <optional>
#include <string>
#include <string_view>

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

// One read of the file: each key's value, or its default when the key,
// the section or a readable file is missing (see ReadSettingsFile), or
// when there is no settings path. Never fails and writes nothing.
RememberedTexts LoadRememberedTexts(const std::optional<std::string>& settingsPath);

// One read, both edits, one replacement of the file (see
// ReplaceSettingsFile). Throws EIniFileException when the file cannot be
// replaced (then nothing is written), when the IP text cannot stand on one
// line (nothing is written either), or when only the MAC text cannot (the
// IP text is saved, then the failure is thrown).
void SaveRememberedTexts(const std::optional<std::string>& settingsPath, const RememberedTexts& texts);

}  // namespace vekkar
