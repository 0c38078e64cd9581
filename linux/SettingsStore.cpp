// SPDX-License-Identifier: MIT
// The per-user store on POSIX: used only where it is the user's own, so
// that no other user can read the copy, plant one, or have root write
// into a home that is not root's.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "linux/AccessAcl.h"
#include "linux/FileDescriptor.h"
#include "linux/FolderOf.h"
#include "linux/PrivateGroup.h"
#include "linux/SymbolicLinks.h"
#include "linux/SystemDefaults.h"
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
}  // namespace

bool IsUsersPrivateGroup(gid_t group, std::string_view user, gid_t usersPrimary, std::span<const std::string> listed,
                         const std::set<gid_t>& othersPrimary) {
    bool member = usersPrimary == group;
    for (const std::string& name : listed) {
        if (name != user) return false;
        member = true;
    }
    return member && !othersPrimary.contains(group);
}

namespace {

class PrivateGroups {
public:
    explicit PrivateGroups(uid_t user) : user_(user) {}

    bool Of(gid_t gid) {
        const passwd* owner = ::getpwuid(user_);
        if (!owner) return false;
        const std::string name = owner->pw_name;
        const group* g = ::getgrgid(gid);
        if (!g) return false;
        std::vector<std::string> listed;
        for (char** member = g->gr_mem; *member; ++member) listed.emplace_back(*member);
        return IsUsersPrivateGroup(gid, name, owner->pw_gid, listed, OthersPrimary());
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

// The access ACL as the kernel stores it in its attribute: a little-endian
// version 2, then one entry of tag, permissions and id each.
enum AclTag : std::uint16_t { kAclUser = 0x02, kAclGroup = 0x08, kAclMask = 0x10 };
constexpr std::uint16_t kAclWrite = 0x02;

// Reads the access ACL of what is being looked at, as getxattr would.
using AclReader = std::function<ssize_t(void* buffer, std::size_t size)>;

// Nothing where no entry of the ACL of `path` (through its mask) lets
// another user, or a group with other members, write: with an ACL the
// mode's group bits are only the mask.
std::optional<FileFailure> AclRefusal(const std::string& path, const AclReader& readAcl, uid_t user,
                                      PrivateGroups& privateGroups) {
    unsigned char acl[4 + 8 * 64];
    const ssize_t size = readAcl(acl, sizeof acl);
    if (size < 0) {
        if (errno == ENODATA || errno == ENOTSUP) return std::nullopt;  // no ACL beyond the mode
        if (errno == ERANGE) return NotTheUsers(path, "has an ACL too long to read");
        return FileFailure{Kind::Failed, "getxattr", errno};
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
std::optional<FileFailure> OwnRefusal(const std::string& path, const struct stat& st, const AclReader& readAcl,
                                      PrivateGroups& privateGroups) {
    const uid_t user = ::geteuid();
    if (st.st_uid != user) return NotTheUsers(path, "belongs to another user");
    if (st.st_mode & S_IWOTH) return NotTheUsers(path, "may be written by other users");
    if ((st.st_mode & S_IWGRP) && !privateGroups.Of(st.st_gid)) {
        return NotTheUsers(path, "may be written by a group with other members");
    }
    // Only a group-writable mode can hide an ACL that lets others write.
    if (st.st_mode & S_IWGRP) return AclRefusal(path, readAcl, user, privateGroups);
    return std::nullopt;
}

// Nothing where no one but the user, or root, may swap the store's root
// in the folder above it that `st` describes: the user's or root's, and
// sticky where others may write it.
std::optional<FileFailure> AboveRootRefusal(const std::string& path, const struct stat& st) {
    if (st.st_uid != ::geteuid() && st.st_uid != 0) return NotTheUsers(path, "belongs to another user");
    if ((st.st_mode & (S_IWOTH | S_IWGRP)) && !(st.st_mode & S_ISVTX)) {
        return NotTheUsers(path, "may be written by other users");
    }
    return std::nullopt;
}

bool Missing(const FileFailure& failure) { return failure.error == ENOENT; }

// A folder of the store's way, open but not yet checked.
struct OpenFolder {
    FileDescriptor fd;
    struct stat st = {};
    std::string path;  // as messages name it

    AclReader Acl() const {
        return [fd = fd.get()](void* buffer, std::size_t size) { return ::fgetxattr(fd, kAccessAcl, buffer, size); };
    }
};

std::optional<FileFailure> Look(OpenFolder& folder) {
    if (::fstat(folder.fd.get(), &folder.st) != 0) return FileFailure{Kind::Failed, "fstat", errno};
    return std::nullopt;
}

// A folder of the store's way that passed its level's check, and only
// that: a name is reached, and the next folder opened, only in one of
// these, so that what was checked is what is used.
class CheckedFolder {
public:
    // The folder above the store's root, checked by AboveRootRefusal, and
    // by OwnRefusal too where it is the root itself ("/").
    static std::optional<FileFailure> AboveRoot(OpenFolder folder, bool isRoot, PrivateGroups& privateGroups,
                                                std::optional<CheckedFolder>& checked) {
        if (auto refusal = AboveRootRefusal(folder.path, folder.st)) return refusal;
        if (isRoot) {
            if (auto refusal = OwnRefusal(folder.path, folder.st, folder.Acl(), privateGroups)) return refusal;
        }
        checked.emplace(CheckedFolder(std::move(folder)));
        return std::nullopt;
    }
    // A folder from the root down, checked by OwnRefusal.
    static std::optional<FileFailure> Own(OpenFolder folder, PrivateGroups& privateGroups,
                                          std::optional<CheckedFolder>& checked) {
        if (auto refusal = OwnRefusal(folder.path, folder.st, folder.Acl(), privateGroups)) return refusal;
        checked.emplace(CheckedFolder(std::move(folder)));
        return std::nullopt;
    }

    const OpenFolder& Folder() const { return folder_; }
    OpenFolder Release() && { return std::move(folder_); }

private:
    explicit CheckedFolder(OpenFolder folder) : folder_(std::move(folder)) {}
    OpenFolder folder_;
};

// A checked folder, held open for the file calls that reach the copy in it.
class HeldDescriptor final : public HeldFolder {
public:
    explicit HeldDescriptor(FileDescriptor fd) : fd_(std::move(fd)) {}
    int Descriptor() const override { return fd_.get(); }

private:
    FileDescriptor fd_;
};

// The file `name` in the checked `folder`, reached by that name there.
void Reach(CheckedFolder checked, const std::string& name, FileAt& reached) {
    OpenFolder folder = std::move(checked).Release();
    const std::string shown = (folder.path == "/" ? "" : folder.path) + "/" + name;
    reached = FileAt(shown, std::make_shared<const HeldDescriptor>(std::move(folder.fd)), name);
}

// Opens the folder `name` in `parent`, following a symbolic link there only
// by the links' rule (see SymbolicLinks.h); with `made`, makes it where it
// is missing. A folder that is missing gives a failure with ENOENT.
std::optional<FileFailure> OpenIn(const CheckedFolder& checkedParent, const std::string& name,
                                  std::vector<std::string>* made, OpenFolder& folder) {
    const OpenFolder& parent = checkedParent.Folder();
    folder.path = (parent.path == "/" ? "" : parent.path) + "/" + name;
    struct stat entry = {};
    if (::fstatat(parent.fd.get(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT || !made) return FileFailure{Kind::Failed, "fstatat", errno};
        if (::mkdirat(parent.fd.get(), name.c_str(), 0700) == 0)
            made->push_back(folder.path);
        else if (errno != EEXIST)
            return FileFailure{Kind::Failed, "mkdir", errno};
        // What is there now, whoever made it.
        if (::fstatat(parent.fd.get(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
            return FileFailure{Kind::Failed, "fstatat", errno};
        }
    }
    int follow = O_NOFOLLOW;
    if (S_ISLNK(entry.st_mode)) {
        if (auto refusal = LinkRefusal(folder.path, entry, parent.st)) return refusal;
        follow = 0;
    } else if (!S_ISDIR(entry.st_mode)) {
        return FileFailure{Kind::NotAFile, folder.path + " is not a folder", 0};
    }
    folder.fd.reset(::openat(parent.fd.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | follow));
    if (!folder.fd.valid()) {
        if (errno == ENOTDIR) return FileFailure{Kind::NotAFile, folder.path + " is not a folder", 0};
        return FileFailure{Kind::Failed, "openat", errno};
    }
    return Look(folder);
}

// Opens the folders from the one above `root` down to the one that holds
// `file`, each inside the one before and checked as it is opened; with
// `made`, makes the missing ones. `folder` gets the last.
std::optional<FileFailure> OpenWay(const std::string& root, const std::string& file, std::vector<std::string>* made,
                                   PrivateGroups& privateGroups, std::optional<CheckedFolder>& checked) {
    // Whoever may rename in the folder above the root may swap the root.
    OpenFolder above;
    above.path = FolderOf(root);
    above.fd.reset(::open(above.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!above.fd.valid()) return FileFailure{Kind::Failed, "open", errno};
    if (auto failure = Look(above)) return failure;
    const bool isRoot = root == "/";
    const std::string abovePath = above.path;
    if (auto refusal = CheckedFolder::AboveRoot(std::move(above), isRoot, privateGroups, checked)) return refusal;

    // The names from the root's own (none for "/") down to the file's folder.
    const std::string below = file.substr(abovePath == "/" ? 1 : abovePath.size() + 1);
    for (std::size_t start = 0, slash; (slash = below.find('/', start)) != std::string::npos; start = slash + 1) {
        OpenFolder next;
        if (auto failure = OpenIn(*checked, below.substr(start, slash - start), made, next)) return failure;
        std::optional<CheckedFolder> nextChecked;
        if (auto refusal = CheckedFolder::Own(std::move(next), privateGroups, nextChecked)) return refusal;
        checked = std::move(nextChecked);
    }
    return std::nullopt;
}

// Nothing where the file `name` in the checked `folder` is the user's own;
// a failure with ENOENT where it is missing.
std::optional<FileFailure> CopyRefusal(const CheckedFolder& checked, const std::string& name,
                                       PrivateGroups& privateGroups) {
    const OpenFolder& folder = checked.Folder();
    const std::string path = folder.path + "/" + name;
    struct stat st = {};
    if (::fstatat(folder.fd.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return FileFailure{Kind::Failed, "fstatat", errno};
    }
    if (S_ISLNK(st.st_mode)) {
        if (auto refusal = LinkRefusal(path, st, folder.st)) return refusal;
        if (::fstatat(folder.fd.get(), name.c_str(), &st, 0) != 0) return FileFailure{Kind::Failed, "stat", errno};
    }
    // Its ACL read through a descriptor of the file that was looked at,
    // opened in the checked folder (a FIFO neither waits nor is read).
    const FileDescriptor file(::openat(folder.fd.get(), name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened = {};
    if (!file.valid() || ::fstat(file.get(), &opened) != 0) return FileFailure{Kind::Failed, "openat", errno};
    if (opened.st_dev != st.st_dev || opened.st_ino != st.st_ino) {
        return NotTheUsers(path, "was replaced while it was checked");
    }
    const AclReader acl = [&](void* buffer, std::size_t size) {
        return ::fgetxattr(file.get(), kAccessAcl, buffer, size);
    };
    return OwnRefusal(path, st, acl, privateGroups);
}

}  // namespace

std::optional<FileFailure> MakeStoreFolders(const std::string& root, const std::string& file,
                                            std::vector<std::string>& made, FileAt& reached) {
    PrivateGroups privateGroups(::geteuid());
    std::optional<CheckedFolder> folder;
    if (auto failure = OpenWay(root, file, &made, privateGroups, folder)) return failure;
    Reach(std::move(*folder), BaseName(file), reached);
    return std::nullopt;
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
    if (SystemDefaultsFile()) {
        places.perUser = EachUsersSettingsPath(configHome, home);
        places.besideIsSystemDefaults = true;
    } else {
        places.perUser = PerUserSettingsPath(beside, configHome, home);
    }
    if (!places.perUser) return places;
    places.storeRoot = *PerUserStoreRoot(configHome, home);
    // Where there is no copy the load reads the file beside the program,
    // whoever owns the way to where a copy would be.
    struct stat st = {};
    if (::lstat(places.perUser->c_str(), &st) != 0) {
        // A folder on the way that the user made unsearchable: the copy may
        // well be there, so it is not taken for missing.
        if (errno == ENOENT || errno == ENOTDIR) return places;
        places.copy = SettingsPlaces::Copy::Unusable;
        places.unusable = {Kind::Failed, "lstat", errno};
        return places;
    }
    PrivateGroups privateGroups(::geteuid());
    std::optional<CheckedFolder> folder;
    std::optional<FileFailure> refusal = OpenWay(places.storeRoot, *places.perUser, nullptr, privateGroups, folder);
    const std::string name = BaseName(*places.perUser);
    if (!refusal) refusal = CopyRefusal(*folder, name, privateGroups);
    if (refusal && Missing(*refusal)) return places;  // gone since it was looked at
    if (refusal) {
        places.copy = SettingsPlaces::Copy::Unusable;
        places.unusable = std::move(*refusal);
        return places;
    }
    Reach(std::move(*folder), name, places.reachedCopy);
    places.copy = SettingsPlaces::Copy::Exists;
    return places;
}

}  // namespace vekkar
