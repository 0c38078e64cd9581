// SPDX-License-Identifier: MIT
#include "window/Messages.h"

#include "settings/RememberedTexts.h"

namespace vekkar {

std::string SaveFailedMessage(const std::optional<std::string>& path) {
    return "Unable to write to " + path.value_or("the settings file");
}

std::string NoSavedMacMessage(const std::optional<std::string>& path) {
    if (!path)
        return "no MAC address is saved: neither XDG_CONFIG_HOME nor HOME is set, so this user has no settings file";
    return "no MAC address is saved in " + *path;
}

std::string Sentence(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    if (!text.empty() && text.back() != '.') text += '.';
    return text;
}

std::string FailureMessage(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const SettingsFileError& saveFailure) {
        return SaveFailedMessage(saveFailure.Path());
    } catch (const std::exception& other) {
        return other.what();
    } catch (...) {
        return {};
    }
}

std::string FailureDetail(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const UserFailure& userFailure) {
        return userFailure.Detail();
    } catch (...) {
        return {};
    }
}

}  // namespace vekkar
