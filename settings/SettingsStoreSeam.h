// SPDX-License-Identifier: MIT
#pragma once
// The seam of the per-user store: what each system's side (posix/,
// win32/) implements for it, and nothing else.

#include <optional>
#include <string>
#include <vector>

#include "settings/SettingsFile.h"
#include "settings/SettingsStore.h"

namespace vekkar {

// The places of `beside`, from this process's environment and the files
// there now (PerUserSettingsPath on POSIX, or EachUsersSettingsPath in a
// distribution's build; VirtualStorePath on Windows).
// On POSIX a copy counts as the user's own only where it, and every folder
// from the store's root down to it, belong to the user and no one else may
// write them (see StoreRefusal).
SettingsPlaces SettingsPlacesFor(const std::string& beside);

// Why the copy `file` under the store's root folder `root` is not the
// user's own, or nothing where it is: on POSIX every existing folder from
// `root` down to the file, and the file, must belong to the running user
// and be writable by no one else (by a group only where it is the user's
// own private group, with no other member); where `root` does not exist,
// the nearest folder above it must be the user's or root's, and writable
// by no one else unless it is sticky. A symbolic link on the way is
// followed only where it belongs to the user or to its folder's owner.
// On Windows the store lies in the user's own profile: always nothing.
std::optional<FileFailure> StoreRefusal(const std::string& root, const std::string& file);

// Makes each missing folder from `root` down to `file`'s, with mode 0700
// (less the umask), as a user's own settings folders are, and checks the
// way as StoreRefusal does. `made` gets the folders it made, in order,
// also when it fails.
std::optional<FileFailure> MakeStoreFolders(const std::string& root, const std::string& file,
                                            std::vector<std::string>& made);

// Removes `folders`, last first, where they are still empty: what a failed
// save made is taken away again.
void RemoveFolders(const std::vector<std::string>& folders) noexcept;

}  // namespace vekkar
