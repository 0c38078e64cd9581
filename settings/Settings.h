#pragma once
// The two remembered texts: their place in the settings file and their
// defaults.

#include <string>
#include <string_view>

namespace vekkar {

inline constexpr std::string_view kSettingsSection = "basic";
inline constexpr std::string_view kIpKey = "IPAdress";
inline constexpr std::string_view kIpDefault = "000.000.000.000";
inline constexpr std::string_view kMacKey = "MACAdress";
inline constexpr std::string_view kMacDefault = "";

// The settings file of the running program, worked out anew on each call.
std::string SettingsFilePath();

}  // namespace vekkar
