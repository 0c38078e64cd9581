// SPDX-License-Identifier: MIT
#include <sys/stat.h>

#include <cstdlib>

#include "settings/SettingsStore.h"

namespace vekkar {

SettingsPlaces SettingsPlacesFor(const std::string& beside) {
    SettingsPlaces places{beside, PerUserSettingsPath(beside, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"))};
    struct stat st {};
    places.perUserExists = places.perUser && ::lstat(places.perUser->c_str(), &st) == 0;
    return places;
}

}  // namespace vekkar
