#include "settings/RememberedTexts.h"

#include "settings/IniFile.h"
#include "settings/Settings.h"

namespace vekkar {

RememberedTexts LoadRememberedTexts(const std::string& settingsPath) {
    const TIniFile ini(settingsPath);
    RememberedTexts texts;
    texts.ip = ini.ReadString(kSettingsSection, kIpKey, kIpDefault);
    texts.mac = ini.ReadString(kSettingsSection, kMacKey, kMacDefault);
    return texts;
}

void SaveRememberedTexts(const std::string& settingsPath, const RememberedTexts& texts) {
    TIniFile ini(settingsPath);
    ini.WriteString(kSettingsSection, kIpKey, texts.ip);
    ini.WriteString(kSettingsSection, kMacKey, texts.mac);
}

}  // namespace vekkar
