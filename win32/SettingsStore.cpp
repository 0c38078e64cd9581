// SPDX-License-Identifier: MIT
// The per-user store on Windows: in the user's own profile
// (LOCALAPPDATA), which the system keeps for that user alone.
#include <windows.h>

#include <cstdlib>

#include "settings/SettingsFile.h"
#include "settings/SettingsStoreSeam.h"
#include "win32/WideText.h"

namespace vekkar {

std::optional<FileFailure> MakeStoreFolders(const std::string& root, const std::string& file,
                                            std::vector<std::string>& made, FileAt& reached) {
    const std::wstring path = Widen(file);
    for (std::size_t separator = path.find_first_of(L"\\/", Widen(root).size() + 1); separator != std::wstring::npos;
         separator = path.find_first_of(L"\\/", separator + 1)) {
        const std::wstring folder = path.substr(0, separator);
        if (CreateDirectoryW(folder.c_str(), nullptr)) {
            made.push_back(Narrow(folder));
        } else if (GetLastError() != ERROR_ALREADY_EXISTS) {
            return FileFailure{FileFailure::Kind::Failed, "CreateDirectoryW", static_cast<int>(GetLastError())};
        }
    }
    reached = FileAt(file);
    return std::nullopt;
}

void RemoveFolders(const std::vector<std::string>& folders) noexcept {
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) RemoveDirectoryW(Widen(*folder).c_str());
}

SettingsPlaces SettingsPlacesFor(const std::string& beside) {
    const wchar_t* localAppData = _wgetenv(L"LOCALAPPDATA");
    const std::string store = localAppData ? Narrow(localAppData) : std::string();
    SettingsPlaces places;
    places.beside = beside;
    places.perUser = VirtualStorePath(beside, localAppData ? store.c_str() : nullptr);
    places.storeRoot = store;
    if (places.perUser && GetFileAttributesW(Widen(*places.perUser).c_str()) != INVALID_FILE_ATTRIBUTES) {
        places.copy = SettingsPlaces::Copy::Exists;
        places.reachedCopy = FileAt(*places.perUser);
    }
    return places;
}

}  // namespace vekkar
