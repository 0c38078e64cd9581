// SPDX-License-Identifier: MIT
// The per-user store on POSIX: used only where it is the user's own, so
// that no other user can read the copy, plant one, or have root write
// into a home that is not root's.
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "posix/FolderOf.h"
#include "posix/SymbolicLinks.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsStoreSeam.h"

namespace vekkar {
namespace {

using Kind = FileFailure::Kind;

FileFailure NotTheUsers(const std::string& path, const char* why) { return {Kind::NotTheUsers, path + " " + why, 0}; }

// A group that no one but `user` is in: the private group that Debian
// makes for each user, with no other member, primary or listed (the rule
// that OpenSSH applies to a home's files under user-private groups).
bool IsPrivateGroupOf(gid_t gid, uid_t user) {
    const passwd* owner = ::getpwuid(user);
    if (!owner) return false;
    const std::string name = owner->pw_name;
    const group* g = ::getgrgid(gid);
    if (!g) return false;
    bool member = owner->pw_gid == gid;
    for (char** listed = g->gr_mem; *listed; ++listed) {
        if (name != *listed) return false;
        member = true;
    }
    ::setpwent();
    bool alone = true;
    while (const passwd* other = ::getpwent()) {
        if (other->pw_gid == gid && other->pw_uid != user) alone = false;
    }
    ::endpwent();
    return member && alone;
}

// Nothing where only the user may change what `st` describes.
std::optional<FileFailure> OwnRefusal(const std::string& path, const struct stat& st) {
    const uid_t user = ::geteuid();
    if (st.st_uid != user) return NotTheUsers(path, "belongs to another user");
    if (st.st_mode & S_IWOTH) return NotTheUsers(path, "may be written by other users");
    if ((st.st_mode & S_IWGRP) && !IsPrivateGroupOf(st.st_gid, user)) {
        return NotTheUsers(path, "may be written by a group with other members");
    }
    return std::nullopt;
}

// Looks at `path`, following a link there only by the links' rule (see
// SymbolicLinks.h). `st` gets what the path names in the end.
std::optional<FileFailure> LookAt(const std::string& path, struct stat& st) {
    if (::lstat(path.c_str(), &st) != 0) return FileFailure{Kind::Failed, "lstat", errno};
    if (!S_ISLNK(st.st_mode)) return std::nullopt;
    if (auto refusal = LinkRefusal(path, st)) return refusal;
    if (::stat(path.c_str(), &st) != 0) return FileFailure{Kind::Failed, "stat", errno};
    return std::nullopt;
}

bool Missing(const FileFailure& failure) { return failure.error == ENOENT; }

// The folders from `root` down to the one that holds `file`.
std::vector<std::string> FoldersOnTheWay(const std::string& root, const std::string& file) {
    std::vector<std::string> folders{root};
    for (std::size_t slash = file.find('/', root.size() + 1); slash != std::string::npos;
         slash = file.find('/', slash + 1)) {
        folders.push_back(file.substr(0, slash));
    }
    return folders;
}

// Where `root` is missing: the nearest folder above it must be the user's
// or root's, and no one else's to rename things in.
std::optional<FileFailure> AboveRootRefusal(const std::string& root) {
    for (std::string above = FolderOf(root);; above = FolderOf(above)) {
        struct stat st {};
        if (auto failure = LookAt(above, st)) {
            if (Missing(*failure) && above != "/") continue;
            return failure;
        }
        if (st.st_uid != ::geteuid() && st.st_uid != 0) return NotTheUsers(above, "belongs to another user");
        if ((st.st_mode & (S_IWOTH | S_IWGRP)) && !(st.st_mode & S_ISVTX)) {
            return NotTheUsers(above, "may be written by other users");
        }
        return std::nullopt;
    }
}

// Checks the way to `file`; with `made`, makes the missing folders too.
std::optional<FileFailure> CheckWay(const std::string& root, const std::string& file, std::vector<std::string>* made) {
    bool aboveChecked = false;
    for (const std::string& folder : FoldersOnTheWay(root, file)) {
        struct stat st {};
        std::optional<FileFailure> failure = LookAt(folder, st);
        if (failure && Missing(*failure)) {
            if (!aboveChecked && folder == root) {
                if (auto above = AboveRootRefusal(root)) return above;
            }
            aboveChecked = true;
            if (!made) return std::nullopt;  // nothing below a missing folder
            if (::mkdir(folder.c_str(), 0700) == 0)
                made->push_back(folder);
            else if (errno != EEXIST)
                return FileFailure{Kind::Failed, "mkdir", errno};
            failure = LookAt(folder, st);  // what is there now, whoever made it
        }
        if (failure) return failure;
        if (!S_ISDIR(st.st_mode)) return FileFailure{Kind::NotAFile, folder + " is not a folder", 0};
        if (auto refusal = OwnRefusal(folder, st)) return refusal;
        aboveChecked = true;
    }
    return std::nullopt;
}

}  // namespace

std::optional<FileFailure> StoreRefusal(const std::string& root, const std::string& file) {
    if (auto refusal = CheckWay(root, file, nullptr)) return refusal;
    struct stat st {};
    if (auto failure = LookAt(file, st)) {
        if (Missing(*failure)) return std::nullopt;
        return failure;
    }
    return OwnRefusal(file, st);
}

std::optional<FileFailure> MakeStoreFolders(const std::string& root, const std::string& file,
                                            std::vector<std::string>& made) {
    return CheckWay(root, file, &made);
}

void RemoveFolders(const std::vector<std::string>& folders) noexcept {
    const int saved = errno;
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) ::rmdir(folder->c_str());
    errno = saved;
}

SettingsPlaces SettingsPlacesFor(const std::string& beside) {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    SettingsPlaces places;
    places.beside = beside;
#ifdef VEKKAR_SYSTEM_SETTINGS_FILE
    places.perUser = EachUsersSettingsPath(configHome, home);
    places.besideIsSystemDefaults = true;
#else
    places.perUser = PerUserSettingsPath(beside, configHome, home);
#endif
    if (!places.perUser) return places;
    places.storeRoot = *PerUserStoreRoot(configHome, home);
    struct stat st {};
    if (::lstat(places.perUser->c_str(), &st) != 0) {
        // A folder on the way that the user made unsearchable: the copy may
        // well be there, so it is not taken for missing.
        if (errno == ENOENT || errno == ENOTDIR) return places;
        places.copy = SettingsPlaces::Copy::Unusable;
        places.unusable = {Kind::Failed, "lstat", errno};
        return places;
    }
    if (auto refusal = StoreRefusal(places.storeRoot, *places.perUser)) {
        places.copy = SettingsPlaces::Copy::Unusable;
        places.unusable = std::move(*refusal);
        return places;
    }
    places.copy = SettingsPlaces::Copy::Exists;
    return places;
}

}  // namespace vekkar
