#pragma once
// The window's two remembered texts, loaded from and saved to one settings
// file. The window only hands its field texts over.

#include <string>

namespace vekkar {

struct RememberedTexts {
    std::string ip;
    std::string mac;
};

// Reads "IPAdress", then "MACAdress", of section "basic", each with its
// default when missing. Never fails and writes nothing.
RememberedTexts LoadRememberedTexts(const std::string& settingsPath);

// Writes the IP text first, then the MAC text. Throws EIniFileException
// from the first write that fails; a failed IP write means the MAC text is
// never written.
void SaveRememberedTexts(const std::string& settingsPath, const RememberedTexts& texts);

}  // namespace vekkar
