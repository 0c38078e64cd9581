// SPDX-License-Identifier: MIT
#pragma once
// The seam of the per-user store: what each system's side (linux/,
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
// from the store's root down to it, belong to the user and may be written
// by no one else (by a group only where it is the user's own private
// group, with no other member); the folder above the root must be the
// user's or root's, and writable by no one else unless it is sticky. A
// symbolic link on the way is followed only where it belongs to the user
// or to its folder's owner. The folders are checked as they are opened,
// one inside the other, and the copy is reached through the last of them
// (SettingsPlaces::reachedCopy). On Windows the store lies in the user's
// own profile, which is always the user's.
SettingsPlaces SettingsPlacesFor(const std::string& beside);

// Makes each missing folder from `root` down to `file`'s, with mode 0700
// (less the umask), as a user's own settings folders are, checking the way
// as SettingsPlacesFor does; `reached` then gets how the file calls reach
// `file`. `made` gets the folders it made, in order, also when it fails.
std::optional<FileFailure> MakeStoreFolders(const std::string& root, const std::string& file,
                                            std::vector<std::string>& made, FileAt& reached);

// Removes `folders`, last first, where they are still empty: what a failed
// save made is taken away again.
void RemoveFolders(const std::vector<std::string>& folders) noexcept;

}  // namespace vekkar
