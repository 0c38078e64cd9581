// SPDX-License-Identifier: MIT
#include "window/Messages.h"

#include "settings/RememberedTexts.h"

namespace vekkar {

std::string SaveFailedMessage(const std::optional<std::string>& path) {
    return "Unable to write to " + path.value_or("the settings file");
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
