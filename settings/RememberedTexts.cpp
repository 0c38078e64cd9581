// SPDX-License-Identifier: MIT
#include "settings/RememberedTexts.h"

#include <cerrno>
#include <vector>

#include "base/DiagnosticLine.h"

#include "settings/IniText.h"
#include "settings/SettingsFileSeam.h"
#include "settings/SettingsStoreSeam.h"

namespace vekkar {
namespace {

FileFailure LineBreakIn(const char* what) {
    return {FileFailure::Kind::Failed, std::string(what) + " holds a line break or NUL, which no INI line can", 0};
}

}  // namespace

SettingsFileError::SettingsFileError(const std::optional<std::string>& path, FileFailure failure)
    : std::runtime_error(path.value_or("the settings file") + ": " + failure.Reason()),
      path_(path),
      failure_(std::move(failure)) {}

RememberedTexts LoadRememberedTexts(const std::optional<std::string>& settingsPath) {
    std::string failure;
    return LoadRememberedTexts(settingsPath, failure);
}

// Neither read nor written, as the profile functions do not read it: a
// save would write over what the user cannot see.
constexpr std::string_view kBigEndianText =
    "the file is UTF-16 big-endian text, which is neither read nor written (save it as UTF-8 or as Unicode)";

RememberedTexts LoadRememberedTexts(const std::optional<std::string>& settingsPath, std::string& failure) {
    failure.clear();
    RememberedTexts texts{std::string(kIpDefault), std::string(kMacDefault)};
    if (!settingsPath) return texts;
    const SettingsPlaces places = SettingsPlacesFor(*settingsPath);
    // Not another file's values: the defaults, and why on standard error.
    if (places.copy == SettingsPlaces::Copy::Unusable) {
        failure = *places.perUser + ": " + places.unusable.Reason();
        WriteDiagnosticLine("load failed", failure);
        return texts;
    }
    const std::string& path = CurrentSettingsFile(places);
    const SettingsFileText file = ReadSettingsFile(CurrentSettingsReach(places));
    if (file.state == SettingsFileText::State::Unreadable) {
        failure = path + ": " + file.failure.Reason();
        WriteDiagnosticLine("load failed", failure);
    }
    if (file.state != SettingsFileText::State::Read) return texts;
    if (IniEncodingOf(file.text) == IniEncoding::Utf16BigEndian) {
        failure = path + ": " + std::string(kBigEndianText);
        WriteDiagnosticLine("load failed", failure);
        return texts;
    }
    if (auto ip = ReadIniValue(file.text, kSettingsSection, kIpKey)) texts.ip = std::move(*ip);
    if (auto mac = ReadIniValue(file.text, kSettingsSection, kMacKey)) texts.mac = std::move(*mac);
    return texts;
}

namespace {

void SaveOrThrow(const std::optional<std::string>& settingsPath, const RememberedTexts& texts) {
    if (!settingsPath)
        throw SettingsFileError(std::nullopt, {FileFailure::Kind::Failed, "the program's path is unknown", 0});
    const SettingsPlaces places = SettingsPlacesFor(*settingsPath);
    if (places.copy == SettingsPlaces::Copy::Unusable) throw SettingsFileError(places.perUser, places.unusable);
    std::string path = CurrentSettingsFile(places);
    if (!IsWritableIniValue(texts.ip)) throw SettingsFileError(path, LineBreakIn("the IP text"));
    const SettingsFileText old = ReadSettingsFile(CurrentSettingsReach(places));
    if (IniEncodingOf(old.text) == IniEncoding::Utf16BigEndian) {
        throw SettingsFileError(path, {FileFailure::Kind::Failed, std::string(kBigEndianText), 0});
    }
    const bool macFits = IsWritableIniValue(texts.mac);
    const SettingsEdit edit = [&](const std::string& from) {
        std::string text = WriteIniValue(from, kSettingsSection, kIpKey, texts.ip, NewFileLineEnd());
        if (macFits) text = WriteIniValue(text, kSettingsSection, kMacKey, texts.mac, NewFileLineEnd());
        return text;
    };

    if (places.besideIsSystemDefaults && !places.perUser) {
        throw SettingsFileError(
            std::nullopt, {FileFailure::Kind::Refused, "neither XDG_CONFIG_HOME nor HOME is an absolute path", 0});
    }
    std::optional<FileFailure> failure =
        places.besideIsSystemDefaults && path == places.beside
            ? FileFailure{FileFailure::Kind::Refused, "the system-wide defaults are never written", 0}
            : ReplaceSettingsFile(CurrentSettingsReach(places), old, edit);
    if (failure) {
        if (auto redirected = RedirectedSettingsFile(places, *failure)) {
            path = std::move(*redirected);
            std::vector<std::string> made;
            FileAt copy(path);
            failure = MakeStoreFolders(places.storeRoot, path, made, copy);
            // The new copy starts from the text just read beside the program.
            const std::string text = edit(old.text);
            if (!failure)
                failure = ReplaceSettingsFile(copy, SettingsFileText{}, [&](const std::string&) { return text; });
            if (failure) RemoveFolders(made);  // a failed save changes nothing
        }
    }
    if (failure) throw SettingsFileError(path, std::move(*failure));
    if (!macFits) throw SettingsFileError(path, LineBreakIn("the MAC text"));
}

}  // namespace

void SaveRememberedTexts(const std::optional<std::string>& settingsPath, const RememberedTexts& texts) {
    try {
        SaveOrThrow(settingsPath, texts);
    } catch (const SettingsFileError& failure) {
        // The window names the file; the reason goes where a user can look it up.
        WriteDiagnosticLine("save failed", failure.Failure().Reason());
        throw;
    }
}

}  // namespace vekkar
