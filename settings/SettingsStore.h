// SPDX-License-Identifier: MIT
#pragma once
// Which settings file a load reads and a save writes: the one beside the
// program, or the user's own copy of it where the folder beside the
// program refuses the user (a system-wide install). Pure functions of the
// paths and of what the system said; what the system is asked is in
// settings/SettingsStoreSeam.h.
//
// The per-user copy mirrors the file's full path under a folder of the
// user's, so that every copy of the program keeps a file of its own: on
// POSIX ${XDG_CONFIG_HOME:-$HOME/.config}/vekkar (/usr/local/bin/vekkar.ini
// has its copy at ~/.config/vekkar/usr/local/bin/vekkar.ini), on Windows
// the system's virtual store.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "settings/SettingsFile.h"

namespace vekkar {

// The folder under which the per-user copies lie, given the values of
// XDG_CONFIG_HOME and HOME (null when unset): $XDG_CONFIG_HOME, else
// $HOME/.config, written plainly ("/home/ann/a/../b/" -> "/home/ann/b").
// A value that is not an absolute path is ignored; with neither there is
// no store.
std::optional<std::string> PerUserStoreRoot(const char* configHome, const char* home);

// The per-user copy of the settings file `beside`: <store root>/vekkar
// followed by the file's full path. None without a store root, or for a
// `beside` that is not absolute.
std::optional<std::string> PerUserSettingsPath(std::string_view beside, const char* configHome, const char* home);

// A distribution's build (VEKKAR_USER_SETTINGS): every user's one settings
// file, <store root>/vekkar/vekkar.ini, whatever the program's path.
std::optional<std::string> EachUsersSettingsPath(const char* configHome, const char* home);

// An absolute POSIX path written plainly: no "." or empty names, each
// ".." taking the name before it away, no trailing slash. As the system
// would read it where no name on the way is a symbolic link.
std::string PlainPath(std::string_view path);

// Windows: the per-user copy of `beside`, given the value of LOCALAPPDATA.
// On the system's drive (that of LOCALAPPDATA) it lies in the system's own
// store of a legacy program's redirected writes, so that a file kept there
// for the original program is found:
//   C:\Program Files\Vekkar\vekkar.ini ->
//   <LOCALAPPDATA>\VirtualStore\Program Files\Vekkar\vekkar.ini
// On another drive, or on a share, the drive letter (the server and the
// share) stays in the path, in a store of the program's own:
//   D:\Tools\vekkar.ini            -> <LOCALAPPDATA>\Vekkar\D\Tools\vekkar.ini
//   \\server\share\vekkar.ini    -> <LOCALAPPDATA>\Vekkar\UNC\server\share\vekkar.ini
// No LOCALAPPDATA on a drive, a relative path or a device path has none.
std::optional<std::string> VirtualStorePath(std::string_view beside, const char* localAppData);

struct SettingsPlaces {
    std::string beside;                  // the file beside the program
    std::optional<std::string> perUser;  // its per-user copy, where there is a store
    std::string storeRoot;               // the store's root folder, where there is a store
    enum class Copy {
        Missing,   // no copy yet
        Exists,    // the copy is there, in folders of the user's own
        Unusable,  // it cannot be told whether the copy is there, or it is not the user's own
    } copy = Copy::Missing;
    FileFailure unusable;  // why, when Unusable
    // A distribution's build: `beside` holds the system-wide defaults, which
    // are read while the user has no file of their own and never written.
    bool besideIsSystemDefaults = false;
    // How the file calls reach the copy, when it Exists: on POSIX by its
    // name in the folder that the check of its way opened and still holds.
    FileAt reachedCopy{std::string()};
};

// The file that a load reads, and a save writes first: the per-user copy
// when it exists, otherwise the file beside the program. (An Unusable copy
// is neither read nor written: a load gives the defaults and a save fails.)
const std::string& CurrentSettingsFile(const SettingsPlaces& places);

// How the file calls reach CurrentSettingsFile(places).
FileAt CurrentSettingsReach(const SettingsPlaces& places);

// Where a save goes after the file beside the program refused it with
// `refusal`: the per-user copy, only when that copy does not exist yet
// and the place beside the program refuses this user (Kind::Refused; the
// system-wide defaults of a distribution's build always do).
// Every other failure stays a failure.
std::optional<std::string> RedirectedSettingsFile(const SettingsPlaces& places, const FileFailure& refusal);

}  // namespace vekkar
