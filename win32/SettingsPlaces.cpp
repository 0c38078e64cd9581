// SPDX-License-Identifier: MIT
#include <windows.h>

#include <cstdlib>

#include "settings/SettingsStore.h"
#include "win32/WideText.h"

namespace vekkar {

SettingsPlaces SettingsPlacesFor(const std::string& beside) {
    const wchar_t* localAppData = _wgetenv(L"LOCALAPPDATA");
    const std::string store = localAppData ? Narrow(localAppData) : std::string();
    SettingsPlaces places{beside, VirtualStorePath(beside, localAppData ? store.c_str() : nullptr)};
    places.perUserExists =
        places.perUser && GetFileAttributesW(Widen(*places.perUser).c_str()) != INVALID_FILE_ATTRIBUTES;
    return places;
}

}  // namespace vekkar
