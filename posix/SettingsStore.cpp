// SPDX-License-Identifier: MIT
// The per-user store on POSIX: used only where it is the user's own, so
// that no other user can read the copy, plant one, or have root write
// into a home that is not root's.
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>

#include "posix/FolderOf.h"
#include "posix/SymbolicLinks.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsStoreSeam.h"

namespace vekkar {
namespace {

using Kind = FileFailure::Kind;

FileFailure NotTheUsers(const std::string& path, const char* why) { return {Kind::NotTheUsers, path + " " + why, 0}; }

// Which groups are `user`'s private ones: a group that no one but the user
// is in, the private group that Debian makes for each user, with no other
// member, primary or listed (the rule that OpenSSH applies to a home's
// files under user-private groups). The user database is read once, at
// the first question, for the whole walk that asks.
class PrivateGroups {
public:
    explicit PrivateGroups(uid_t user) : user_(user) {}

    bool Of(gid_t gid) {
        const passwd* owner = ::getpwuid(user_);
        if (!owner) return false;
        const std::string name = owner->pw_name;
        const group* g = ::getgrgid(gid);
        if (!g) return false;
        bool member = owner->pw_gid == gid;
        for (char** listed = g->gr_mem; *listed; ++listed) {
            if (name != *listed) return false;
            member = true;
        }
        return member && !OthersPrimary().contains(gid);
    }

private:
    // Every other user's primary group.
    const std::set<gid_t>& OthersPrimary() {
        if (!othersPrimary_) {
            othersPrimary_.emplace();
            ::setpwent();
            while (const passwd* other = ::getpwent()) {
                if (other->pw_uid != user_) othersPrimary_->insert(other->pw_gid);
            }
            ::endpwent();
        }
        return *othersPrimary_;
    }

    uid_t user_;
    std::optional<std::set<gid_t>> othersPrimary_;
};

// The access ACL of `path` as the kernel stores it in its attribute: a
// little-endian version 2, then one entry of tag, permissions and id each.
constexpr const char* kAccessAcl = "system.posix_acl_access";
enum AclTag : std::uint16_t { kAclUser = 0x02, kAclGroup = 0x08, kAclMask = 0x10 };
constexpr std::uint16_t kAclWrite = 0x02;

// Nothing where no entry of the ACL (through its mask) lets another user,
// or a group with other members, write: with an ACL the mode's group bits
// are only the mask.
std::optional<FileFailure> AclRefusal(const std::string& path, uid_t user, PrivateGroups& privateGroups) {
    unsigned char acl[4 + 8 * 64];
    const ssize_t size = ::lgetxattr(path.c_str(), kAccessAcl, acl, sizeof acl);
    if (size < 0) {
        if (errno == ENODATA || errno == ENOTSUP) return std::nullopt;  // no ACL beyond the mode
        if (errno == ERANGE) return NotTheUsers(path, "has an ACL too long to read");
        return FileFailure{Kind::Failed, "lgetxattr", errno};
    }
    struct Entry {
        std::uint32_t tag, permissions, id;
    };
    std::vector<Entry> entries;
    const auto little = [&](std::size_t at, std::size_t bytes) {
        std::uint32_t value = 0;
        for (std::size_t i = bytes; i-- > 0;) value = value << 8 | acl[at + i];
        return value;
    };
    for (std::size_t at = 4; at + 8 <= static_cast<std::size_t>(size); at += 8) {
        entries.push_back({little(at, 2), little(at + 2, 2), little(at + 4, 4)});
    }
    std::uint32_t mask = 0x07;
    for (const Entry& e : entries) {
        if (e.tag == kAclMask) mask = e.permissions;
    }
    for (const Entry& e : entries) {
        if ((e.permissions & mask & kAclWrite) == 0) continue;
        if (e.tag == kAclUser && e.id != user) return NotTheUsers(path, "may be written by another user (ACL)");
        if (e.tag == kAclGroup && !privateGroups.Of(static_cast<gid_t>(e.id))) {
            return NotTheUsers(path, "may be written by a group with other members (ACL)");
        }
    }
    return std::nullopt;
}

// Nothing where only the user may change what `st` describes.
std::optional<FileFailure> OwnRefusal(const std::string& path, const struct stat& st, PrivateGroups& privateGroups) {
    const uid_t user = ::geteuid();
    if (st.st_uid != user) return NotTheUsers(path, "belongs to another user");
    if (st.st_mode & S_IWOTH) return NotTheUsers(path, "may be written by other users");
    if ((st.st_mode & S_IWGRP) && !privateGroups.Of(st.st_gid)) {
        return NotTheUsers(path, "may be written by a group with other members");
    }
    // Only a group-writable mode can hide an ACL that lets others write.
    if (st.st_mode & S_IWGRP) return AclRefusal(path, user, privateGroups);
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
std::optional<FileFailure> CheckWay(const std::string& root, const std::string& file, std::vector<std::string>* made,
                                    PrivateGroups& privateGroups) {
    bool aboveChecked = false;
    for (const std::string& folder : FoldersOnTheWay(root, file)) {
        struct stat st {};
        std::optional<FileFailure> failure = LookAt(folder, st);
        // The folder above the root, whether the root is there yet or not:
        // whoever may rename in it may swap the root.
        if (!aboveChecked && folder == root) {
            if (auto above = AboveRootRefusal(root)) return above;
        }
        if (failure && Missing(*failure)) {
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
        if (auto refusal = OwnRefusal(folder, st, privateGroups)) return refusal;
        aboveChecked = true;
    }
    return std::nullopt;
}

}  // namespace

std::optional<FileFailure> StoreRefusal(const std::string& root, const std::string& file) {
    PrivateGroups privateGroups(::geteuid());
    if (auto refusal = CheckWay(root, file, nullptr, privateGroups)) return refusal;
    struct stat st {};
    if (auto failure = LookAt(file, st)) {
        if (Missing(*failure)) return std::nullopt;
        return failure;
    }
    return OwnRefusal(file, st, privateGroups);
}

std::optional<FileFailure> MakeStoreFolders(const std::string& root, const std::string& file,
                                            std::vector<std::string>& made) {
    PrivateGroups privateGroups(::geteuid());
    return CheckWay(root, file, &made, privateGroups);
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
