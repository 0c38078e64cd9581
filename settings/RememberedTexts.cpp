#include "settings/RememberedTexts.h"

#include "settings/IniText.h"
#include "settings/SettingsFile.h"

namespace vekkar {

RememberedTexts LoadRememberedTexts(const std::optional<std::string>& settingsPath) {
    RememberedTexts texts{std::string(kIpDefault), std::string(kMacDefault)};
    if (!settingsPath) return texts;
    const SettingsFileText file = ReadSettingsFile(*settingsPath);
    if (file.state != SettingsFileText::State::Read) return texts;
    if (auto ip = ReadIniValue(file.text, kSettingsSection, kIpKey)) texts.ip = std::move(*ip);
    if (auto mac = ReadIniValue(file.text, kSettingsSection, kMacKey)) texts.mac = std::move(*mac);
    return texts;
}

void SaveRememberedTexts(const std::optional<std::string>& settingsPath, const RememberedTexts& texts) {
    if (!settingsPath || !IsWritableIniValue(texts.ip)) throw EIniFileException(settingsPath);
    const SettingsFileText old = ReadSettingsFile(*settingsPath);
    std::string text = WriteIniValue(old.text, kSettingsSection, kIpKey, texts.ip);
    const bool macFits = IsWritableIniValue(texts.mac);
    if (macFits) text = WriteIniValue(text, kSettingsSection, kMacKey, texts.mac);
    if (!ReplaceSettingsFile(*settingsPath, old, text)) throw EIniFileException(settingsPath);
    if (!macFits) throw EIniFileException(settingsPath);
}

}  // namespace vekkar
