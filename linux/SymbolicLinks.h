// SPDX-License-Identifier: MIT
#pragma once
// Symbolic links at a settings path, followed as the kernel's
// protected-symlinks rule follows them in a sticky world-writable folder,
// but in every folder: only a link that belongs to the running user, or to
// the owner of the folder it is in. Another user's link could otherwise
// make a save by root rewrite whatever file it names.

#include <sys/stat.h>

#include <optional>
#include <string>

#include "settings/SettingsFile.h"

namespace vekkar {

// Nothing where the link `path`, whose own lstat is `link`, may be followed
// out of the folder that `folder` describes.
std::optional<FileFailure> LinkRefusal(const std::string& path, const struct stat& link, const struct stat& folder);

// Follows the links at `name` in the folder `folder` (AT_FDCWD, or a held
// folder's descriptor; an absolute name is its own), each by that rule,
// to the file that is really read or written (a link whose target does
// not exist yet gives that target): `name` becomes that file's name, in
// the same folder where the links stay relative, and `shown` its path as
// messages name it. Nothing where every link may be followed.
std::optional<FileFailure> FollowLinks(int folder, std::string& name, std::string& shown);

}  // namespace vekkar
